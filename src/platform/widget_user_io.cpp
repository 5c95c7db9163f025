// WidgetUserIo over the message window, message boxes and key stuffing. The data programs'
// texts are the table's bytes in code page 1252 where they quote data; messages of their own are
// ASCII, so Latin-1 decoding shows both.
#include "platform/widget_user_io.h"

#include <QKeySequence>

#include "platform/key_stuffing.h"
#include "platform/message_box.h"
#include "platform/message_window.h"

namespace platform {
namespace {

QString fromBytes(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

}  // namespace

void WidgetUserIo::show(const std::string& text) { MessageWindow::instance().show(fromBytes(text)); }

std::string WidgetUserIo::showAndWait(const std::string& text) {
  return MessageWindow::instance().showAndWait(fromBytes(text)).toLatin1().toStdString();
}

void WidgetUserIo::message(const std::string& text, const std::string& title, data::Icon icon) {
  platform::messageBox(window_, fromBytes(text), fromBytes(title), icon);
}

bool WidgetUserIo::askYesNo(const std::string& text, const std::string& title, data::Icon icon,
                            bool defaultNo) {
  return platform::askYesNo(window_, fromBytes(text), fromBytes(title), icon, defaultNo);
}

void WidgetUserIo::clear() { MessageWindow::instance().clear(); }

void WidgetUserIo::stuffKey(const std::string& key) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
  platform::stuffKey(window_, sequence);
}

}  // namespace platform
