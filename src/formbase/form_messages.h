// How the form bases speak to the user: the transient message window, the message window that
// waits for a key, and message boxes with an icon and a title. Tests replace the output with a
// sink that records what would have been shown and answers questions.
#pragma once
#include <exception>
#include <functional>
#include <QString>

#include "app_core/user_io.h"

class QWidget;

namespace formbase {

enum class MessageKind { Transient, WaitKey, Box, YesNo };
using MessageIcon = app_core::Icon;  // the one icon type of every layer

struct FormMessage {
  MessageKind kind = MessageKind::Box;
  QString text;
  QString title;
  MessageIcon icon = MessageIcon::None;
};

// An engine error as the user reads it: about a damaged or unreadable file, it ends with the
// way back (app_core/repair_advice.h).
QString engineErrorText(const std::exception& e);

// Transient message window: shown without waiting, replaced by the next text.
void showTransient(const QString& text);
// A passing notice: the message window for a time, or until a key or a click (a sink gets it as
// a transient message).
void showFor(const QString& text, int milliseconds = 1000);
// Message window that waits for a key.
void showAndWait(const QString& text);
// Message box with OK.
void messageBox(QWidget* parent, const QString& text, const QString& title = QStringLiteral(" "),
                MessageIcon icon = MessageIcon::None);
// Yes/No message box; true for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon = MessageIcon::Question);

// The sink gets every message instead of the screen; its result answers a Yes/No question.
using MessageSink = std::function<bool(const FormMessage&)>;
void setMessageSink(MessageSink sink);  // empty: back to the screen

}  // namespace formbase
