// UserIo over the form bases' messages (see form_user_io.h).
#include "formbase/form_user_io.h"

#include <QApplication>
#include <QKeySequence>

#include "formbase/form_messages.h"
#include "platform/key_stuffing.h"
#include "platform/message_window.h"
#include "xbase/codepage.h"

namespace formbase {
namespace {

// QString::fromStdString() reads UTF-8, so the code page 1252 bytes are converted first. For
// example é, the byte E9, becomes C3 A9 and then one character; passed on directly it would be
// invalid UTF-8.
QString fromBytes(const std::string& s) { return QString::fromStdString(xbase::cp1252ToUtf8(s)); }

}  // namespace

void FormUserIo::show(const std::string& text) { showTransient(fromBytes(text)); }

std::string FormUserIo::showAndWait(const std::string& text) {
  // The namespace is spelled out because the member of the same name hides the free function
  // inside the class.
  formbase::showAndWait(fromBytes(text));
  return {};
}

void FormUserIo::showFor(const std::string& text, std::chrono::milliseconds time) {
  formbase::showFor(fromBytes(text), static_cast<int>(time.count()));
}

void FormUserIo::message(const std::string& text, const std::string& title, app_core::Icon icon) {
  messageBox(QApplication::activeWindow(), fromBytes(text), fromBytes(title), icon);
}

bool FormUserIo::askYesNo(const std::string& text, const std::string& title, app_core::Icon icon, bool) {
  return formbase::askYesNo(QApplication::activeWindow(), fromBytes(text), fromBytes(title), icon);
}

void FormUserIo::clear() { platform::MessageWindow::instance().clear(); }

void FormUserIo::stuffKey(const std::string& key) {
  // Without an active window the key is dropped. The key's name is read in Qt's portable form,
  // such as "Ctrl+S", whatever the user's language.
  if (QWidget* w = QApplication::activeWindow())
    platform::stuffKey(w, QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText));
}

}  // namespace formbase
