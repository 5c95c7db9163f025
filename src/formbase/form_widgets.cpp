// The shared widgets of the form bases (see form_widgets.h).
#include "formbase/form_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace formbase {

QLabel* headingLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setObjectName(QStringLiteral("Label1"));
  QFont heading = label->font();
  heading.setBold(true);
  // The size is scaled from the font the label starts with: 10 points become 13.
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  label->setFont(heading);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QPushButton* rowButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  // In a QDialog push buttons are auto-default from the start, so without this Enter in a field
  // could press one.
  b->setAutoDefault(false);
  row->addWidget(b);
  return b;
}

QHBoxLayout* buttonRow(QWidget* parent, const std::vector<RowButton>& buttons) {
  // The layout has no parent yet; the caller has to place it in a widget or another layout, which
  // then owns it.
  auto* row = new QHBoxLayout;
  for (const RowButton& spec : buttons) {
    QPushButton* b = rowButton(parent, row, spec.name, spec.caption);
    // The parent is the connection's context, so the step is dropped when the parent goes. The
    // connection keeps its own copy of the step, so `buttons` may be a temporary.
    if (spec.clicked) QObject::connect(b, &QPushButton::clicked, parent, spec.clicked);
    if (spec.made) *spec.made = b;
  }
  row->addStretch(1);
  return row;
}

}  // namespace formbase
