// Widgets that the form bases and the dialogs built on them make alike: the bold, centred
// heading `Label1` and the push buttons of a button row.
#pragma once
#include <functional>
#include <string>
#include <vector>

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

// A button of a row and what it does (without a step the caller connects it); `made`, where
// given, gets the button.
struct RowButton {
  const char* name;
  QString caption;
  std::function<void()> clicked;
  QPushButton** made = nullptr;
};
// The buttons side by side from the left, as rowButton() makes them.
QHBoxLayout* buttonRow(QWidget* parent, const std::vector<RowButton>& buttons);

}  // namespace formbase
