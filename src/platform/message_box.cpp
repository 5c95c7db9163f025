// Message boxes over QMessageBox.
#include "platform/message_box.h"

#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

int run(QWidget* parent, const QString& text, const QString& title, Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(qtIcon(icon), title.isEmpty() ? QStringLiteral(" ") : title, text, buttons, parent);
  box.setObjectName(kMessageBoxName);
  box.setDefaultButton(defaultButton);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

}  // namespace

void messageBox(QWidget* parent, const QString& text, const QString& title, Icon icon) {
  run(parent, text, title, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, Icon icon, bool defaultNo) {
  return run(parent, text, title, icon, QMessageBox::Yes | QMessageBox::No,
             defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace platform
