// Messages of the form bases (see form_messages.h).
#include "formbase/form_messages.h"

#include <QMessageBox>

#include "platform/message_window.h"

namespace formbase {

namespace {

MessageSink& sink() {
  static MessageSink s;
  return s;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void setMessageSink(MessageSink s) { sink() = std::move(s); }

void showTransient(const QString& text) {
  if (sink()) {
    sink()({MessageKind::Transient, text, {}, MessageIcon::None});
    return;
  }
  platform::showMessage(text);
}

void showAndWait(const QString& text) {
  if (sink()) {
    sink()({MessageKind::WaitKey, text, {}, MessageIcon::None});
    return;
  }
  platform::waitMessage(text);
}

void messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  if (sink()) {
    sink()({MessageKind::Box, text, title, icon});
    return;
  }
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::Ok, parent);
  box.exec();
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  if (sink()) return sink()({MessageKind::YesNo, text, title, icon});
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace formbase
