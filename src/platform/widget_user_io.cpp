// WidgetUserIo over the message window, message boxes and key stuffing. The data programs'
// texts are the table's bytes in code page 1252 where they quote data; messages of their own are
// ASCII, which code page 1252 holds as it is.
#include "platform/widget_user_io.h"

#include <QKeySequence>

#include "app_core/waiting.h"
#include "platform/key_stuffing.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "xbase/codepage.h"

namespace platform {
namespace {

QString fromBytes(const std::string& s) { return QString::fromStdString(xbase::cp1252ToUtf8(s)); }

}  // namespace

void WidgetUserIo::show(const std::string& text) { MessageWindow::instance().show(fromBytes(text)); }

void WidgetUserIo::showFor(const std::string& text, std::chrono::milliseconds time) {
  MessageWindow::instance().showFor(fromBytes(text), static_cast<int>(time.count()));
}

std::string WidgetUserIo::showAndWait(const std::string& text) {
  return xbase::utf8ToCp1252(MessageWindow::instance().showAndWait(fromBytes(text)).toStdString());
}

void WidgetUserIo::message(const std::string& text, const std::string& title, app_core::Icon icon) {
  platform::messageBox(window_, fromBytes(text), fromBytes(title), icon);
}

bool WidgetUserIo::askYesNo(const std::string& text, const std::string& title, app_core::Icon icon,
                            bool defaultNo) {
  return platform::askYesNo(window_, fromBytes(text), fromBytes(title), icon, defaultNo);
}

void WidgetUserIo::progress(long done, long total) { MessageWindow::instance().progress(done, total); }

void WidgetUserIo::clear() { MessageWindow::instance().clear(); }

void WidgetUserIo::stuffKey(const std::string& key) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
  platform::stuffKey(window_, sequence);
}

void keepScreenDrawnWhileWaiting() {
  app_core::setWaitingHook([] { MessageWindow::instance().keepDrawn(); });
}

}  // namespace platform
