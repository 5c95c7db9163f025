// How the programs talk to the user: the programs without widgets (index rebuild, system update,
// export, import, ...) through this interface, the forms through the same icons and the same
// kinds of message. The Qt program implements it with the message window and message boxes;
// tests script it. Texts are UTF-8, or the code page 1252 bytes of a table where they quote one.
// Standard library only.
#pragma once
#include <chrono>
#include <string>

namespace app_core {

// The icons the system's messages carry; one type for every layer.
enum class Icon { None, Information, Question, Exclamation, Stop };

class UserIo {
 public:
  virtual ~UserIo() = default;
  // Transient message window, not waiting: replaced by the next text.
  virtual void show(const std::string& text) = 0;
  // Message window that waits for one key; returns the key typed ("Y", "n", "\x1b" for Esc...).
  virtual std::string showAndWait(const std::string& text) = 0;
  // A passing notice: the message window for `time` (a second), or until a key or a click ends
  // it sooner; the program waits meanwhile, the screen drawn. Where nobody watches it is shown
  // as show() shows, without waiting.
  virtual void showFor(const std::string& text, std::chrono::milliseconds /*time*/) { show(text); }
  // Message box with OK.
  virtual void message(const std::string& text, const std::string& title = " ", Icon icon = Icon::None) = 0;
  // Yes/No message box; `defaultNo` preselects No.
  virtual bool askYesNo(const std::string& text, const std::string& title = " ", Icon icon = Icon::Question,
                        bool defaultNo = true) = 0;
  // A job that walks a known number of items says after each how far it is: `done` of `total`.
  // Work that runs longer than a second then shows a bar with both counts under its progress text;
  // the next text that waits, or clear(), ends it. The first call of a job gives `done` 0.
  virtual void progress(long /*done*/, long /*total*/) {}
  // Clears the message window.
  virtual void clear() = 0;
  // Puts a key into the keyboard buffer (ALT+S opens the System menu again): "ALT+S".
  virtual void stuffKey(const std::string& key) = 0;
  // A program that waits on something outside it (a web request) calls this every few
  // hundredths of a second, so the screen stays drawn meanwhile (the progress text painted, a
  // window movable). Where nobody watches, nothing is done.
  virtual void whileWaiting() {}
  // The caption ("ZLOG-Callward") of this program's own form that holds the table at `tablePath`
  // open, so that a refusal can say which form to close; empty when none does, and in the
  // programs without forms.
  virtual std::string formHolding(const std::string& /*tablePath*/) const { return {}; }
};

}  // namespace app_core
