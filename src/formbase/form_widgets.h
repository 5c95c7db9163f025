// Widgets that the form bases and the dialogs built on them make alike: the bold, centred
// heading `Label1` and the push buttons of a button row.
#pragma once
#include <string>

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace formbase {

// The heading label `Label1` showing `text`, bold and a size larger than the parent's font.
QLabel* headingLabel(const std::string& text, QWidget* parent);
// A button named `name` appended to `row`; it never becomes the dialog's default button.
QPushButton* rowButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption);

}  // namespace formbase
