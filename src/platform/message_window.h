// The transient message window: a small frameless window at the top right of the main window
// (of the screen before it exists) that shows one text. Three ways to show it:
//   - show():        without waiting; the next text replaces it, and the next key or click
//                    hides it (progress texts);
//   - showAndWait(): waits for one key or mouse click and returns the key's text, so "Press Y
//                    to Confirm" can read the answer; the key is swallowed;
//   - showFor():     stays for a time (a second), or until a key or click.
// A text shown without waiting never takes the keyboard: the next key goes to the box that has
// the focus. It is on the screen when show() returns, before the work it announces goes on, and
// is drawn again as texts follow one another (at most every few hundredths of a second). A job
// that says how far it is (progress()) and runs longer than a second shows a bar under its text
// with the count done and the count to do, until its closing text or clear(). A wait takes the focus and the keyboard itself, shows over the window the user is
// working in, and gives both back when answered; the answering key (its press and its release)
// reaches nothing else. Waits watch keys application-wide, so a key typed in any window of the
// program (QTest key events included) answers them; ALT+F1 still ends the program.
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QEventLoop;
class QProgressBar;

namespace platform {

class MessageWindow : public QWidget {
  Q_OBJECT
 public:
  static MessageWindow& instance();
  // The window it is placed over (the main window); null for the screen.
  static void setAnchor(QWidget* anchor);

  void show(const QString& text);
  // Returns the key's text ("Y", "n", "\x1b" for Esc, "\r" for Enter); "" for a mouse click
  // or a key without text (a function key).
  QString showAndWait(const QString& text);
  void showFor(const QString& text, int milliseconds = 1000);
  void clear();
  // `done` of `total` items of the job that shows its texts here; `done` 0 starts a job.
  void progress(long done, long total);
  // Draws what is pending now (a job waiting on the network calls it often).
  void keepDrawn();

  QString text() const;
  bool isWaiting() const { return !waits_.empty(); }
  // The job's bar: shown once the job has run a second; "12 of 40".
  QProgressBar* progressBar() const { return bar_; }

 signals:
  // Every text shown; `waiting` for showAndWait and showFor.
  void textShown(const QString& text, bool waiting);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MessageWindow();
  void present(const QString& text, bool waiting);
  void paintNow(bool always);
  void showBarWhenDue();
  void endProgress();
  void finishWait(const QString& key);
  void clearUnlessReplaced();
  bool propagated(QObject* watched, QEvent* event);
  void takeKeyboard();
  void giveKeyboardBack();

  struct Wait {
    QEventLoop* loop;
    QString* result;
  };
  QLabel* label_;
  QProgressBar* bar_;
  QElapsedTimer job_;      // since the job's first progress
  long done_ = 0, total_ = 0;
  QElapsedTimer painted_;  // since the last drawing
  QElapsedTimer answered_;  // since the window system's requests were last answered
  std::vector<Wait> waits_;
  bool holdsKeyboard_ = false;
  quint64 shown_ = 0;  // texts shown so far
  const QEvent* lastKey_ = nullptr;  // the key press seen last, and the widget it came to first
  QPointer<QWidget> lastReceiver_;
  int swallowRelease_ = 0;  // the answering key's release is still to come
  QPointer<QWidget> returnFocus_;  // where the focus was before the wait took it
  QPointer<QWidget> returnWindow_;
  static QPointer<QWidget> anchor_;
};

// Shortcuts for the common calls.
inline void showMessage(const QString& text) { MessageWindow::instance().show(text); }
inline QString waitMessage(const QString& text) { return MessageWindow::instance().showAndWait(text); }

}  // namespace platform
