// WidgetUserIo over the message window, message boxes and key stuffing.
#include "platform/widget_user_io.h"

#include <QApplication>
#include <QKeySequence>

#include "platform/key_stuffing.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "xbase/codepage.h"

namespace platform {
namespace {

// The forms' texts are UTF-8; a program's text that quotes a table holds its code page 1252 bytes,
// which are not valid UTF-8 once they hold more than ASCII.
QString fromBytes(const std::string& s) {
  const QByteArray bytes = QByteArray::fromStdString(s);
  const QString utf8 = QString::fromUtf8(bytes);
  return utf8.toUtf8() == bytes ? utf8 : QString::fromStdString(xbase::cp1252ToUtf8(s));
}

}  // namespace

QWidget* WidgetUserIo::window() const { return window_ ? window_.data() : QApplication::activeWindow(); }

void WidgetUserIo::show(const std::string& text) { MessageWindow::instance().show(fromBytes(text)); }

void WidgetUserIo::showFor(const std::string& text, std::chrono::milliseconds time) {
  MessageWindow::instance().showFor(fromBytes(text), static_cast<int>(time.count()));
}

std::string WidgetUserIo::showAndWait(const std::string& text) {
  return xbase::utf8ToCp1252(MessageWindow::instance().showAndWait(fromBytes(text)).toStdString());
}

void WidgetUserIo::message(const std::string& text, const std::string& title, app_core::Icon icon) {
  platform::messageBox(window(), fromBytes(text), fromBytes(title), icon);
}

bool WidgetUserIo::askYesNo(const std::string& text, const std::string& title, app_core::Icon icon,
                            bool defaultNo) {
  return platform::askYesNo(window(), fromBytes(text), fromBytes(title), icon, defaultNo);
}

void WidgetUserIo::progress(long done, long total) { MessageWindow::instance().progress(done, total); }

void WidgetUserIo::clear() { MessageWindow::instance().clear(); }

void WidgetUserIo::stuffKey(const std::string& key) {
  const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
  if (QWidget* w = window()) platform::stuffKey(w, sequence);
}

void WidgetUserIo::whileWaiting() { MessageWindow::instance().keepDrawn(); }

}  // namespace platform
