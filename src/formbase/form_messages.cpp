// Messages of the form bases (see form_messages.h).
#include "formbase/form_messages.h"

#include "app_core/repair_advice.h"
#include "platform/message_box.h"
#include "platform/message_window.h"

namespace formbase {

namespace {

// The sink lives in a function-local static, built on first use, so a message or setMessageSink()
// called during another file's static start-up still finds it ready. It comes back by reference so
// that setMessageSink() can replace it.
MessageSink& sink() {
  static MessageSink s;
  return s;
}

}  // namespace

void setMessageSink(MessageSink s) { sink() = std::move(s); }

QString engineErrorText(const std::exception& e) { return QString::fromStdString(app_core::engineErrorText(e)); }

void showTransient(const QString& text) {
  if (sink()) {
    sink()({MessageKind::Transient, text, {}, MessageIcon::None});
    return;
  }
  platform::showMessage(text);
}

void showFor(const QString& text, int milliseconds) {
  if (sink()) {
    sink()({MessageKind::Transient, text, {}, MessageIcon::None});
    return;
  }
  platform::MessageWindow::instance().showFor(text, milliseconds);
}

// With a sink set, the call returns as soon as the sink does and nothing waits for a key.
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
  platform::messageBox(parent, text, title, icon);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
  // Here the sink's result is the user's answer; the other functions drop it, so a sink may return
  // either value for them.
  if (sink()) return sink()({MessageKind::YesNo, text, title, icon});
  return platform::askYesNo(parent, text, title, icon, true);
}

}  // namespace formbase
