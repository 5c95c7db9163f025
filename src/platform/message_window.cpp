// The message window's placement, waits and key watching.
#include "platform/message_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "platform/quit_key.h"
#include "platform/screen_flush.h"

namespace platform {

QPointer<QWidget> MessageWindow::anchor_;

namespace {
QPointer<MessageWindow>& theWindow() {
  static QPointer<MessageWindow> window;
  return window;
}
// Run first thing when the application object goes, while widgets may still be deleted.
void deleteWindow() { delete theWindow().data(); }
}  // namespace

MessageWindow& MessageWindow::instance() {
  QPointer<MessageWindow>& window = theWindow();
  if (!window) {
    window = new MessageWindow();
    qAddPostRoutine(deleteWindow);
  }
  return *window;
}

void MessageWindow::setAnchor(QWidget* anchor) { anchor_ = anchor; }

MessageWindow::MessageWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                  Qt::WindowDoesNotAcceptFocus) {
  setObjectName("messageWindow");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 6);
  label_ = new QLabel(this);
  label_->setObjectName("messageText");
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  layout->addWidget(label_);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("messageProgress");
  bar_->setFormat("%v of %m");
  bar_->setTextVisible(true);
  bar_->hide();
  layout->addWidget(bar_);
  setAttribute(Qt::WA_StyledBackground);
  qApp->installEventFilter(this);
  setStyleSheet("#messageWindow { background: #ffffe1; border: 1px solid #404040; }");
}

QString MessageWindow::text() const { return isVisible() ? label_->text() : QString(); }

void MessageWindow::present(const QString& text, bool waiting) {
  ++shown_;
  label_->setText(text);
  // Wide enough for a message on one or two lines, never wider than a third of the screen.
  const QFontMetrics metrics(label_->font());
  int longest = 0;
  for (const QString& line : text.split('\n')) longest = std::max(longest, metrics.horizontalAdvance(line));
  QRect screenArea;
  if (QScreen* screen = QGuiApplication::primaryScreen()) screenArea = screen->availableGeometry();
  const int widest = screenArea.isValid() ? std::max(320, screenArea.width() / 3) : 640;
  const int lineWidth = std::clamp(longest > widest ? (longest + 1) / 2 + metrics.averageCharWidth() * 4 : longest + 2,
                                   metrics.averageCharWidth() * 12, widest);
  label_->setFixedWidth(lineWidth);
  label_->setVisible(!text.isEmpty());  // a job's bar alone
  if (waiting) endProgress();  // the job's closing text
  bar_->setFixedWidth(std::max(lineWidth, metrics.averageCharWidth() * 24));
  adjustSize();

  // A wait shows over the window the user is working in; a passing text at the top right of
  // the main window, out of the way.
  QWidget* over = waiting ? QApplication::activeWindow() : nullptr;
  if (over == this) over = nullptr;
  if (!over && anchor_ && anchor_->isVisible()) over = anchor_;
  QRect area = over ? QRect(over->mapToGlobal(QPoint(0, 0)), over->size()) : screenArea;
  if (area.isValid()) {
    QPoint at = waiting && over != anchor_.data()
                    ? area.center() - QPoint(width() / 2, height() / 2)
                    : QPoint(area.right() - width() - 16, area.top() + 48);
    if (screenArea.isValid()) {
      at.setX(std::clamp(at.x(), screenArea.left(), std::max(screenArea.left(), screenArea.right() - width())));
      at.setY(std::clamp(at.y(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() - height())));
    }
    move(at);
  }
  QWidget::show();
  raise();
  if (waiting) takeKeyboard();
  paintNow(false);
}

void MessageWindow::paintNow(bool always) {
  if (!isVisible()) return;
  QWindow* handle = windowHandle();
  if (handle && !handle->isExposed()) {
    // Just shown: the window system maps it first, and only then can it be drawn.
    QElapsedTimer mapping;
    mapping.start();
    while (!handle->isExposed() && mapping.elapsed() < 500)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  } else if (!always && painted_.isValid() && painted_.elapsed() < 40) {
    return;  // drawn a moment ago: the next text or wait draws this one
  }
  repaint();
  painted_.start();
  flushToScreen();
}

void MessageWindow::keepDrawn() {
  showBarWhenDue();
  // Pending texts and bars drawn, the window system's requests (a move, an exposure) answered;
  // what the user types or clicks waits for the job to end.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  answered_.start();
}

void MessageWindow::progress(long done, long total) {
  if (done <= 0 || !job_.isValid()) job_.start();
  done_ = done;
  total_ = total;
  // A job that says how far it is works in steps: between two, the other windows are redrawn and
  // can be moved, every few hundredths of a second.
  if (!answered_.isValid() || answered_.elapsed() >= 40) keepDrawn();
  else showBarWhenDue();
}

void MessageWindow::showBarWhenDue() {
  if (!job_.isValid() || total_ <= 0 || job_.elapsed() < 1000) return;
  bar_->setRange(0, total_ > INT_MAX ? INT_MAX : int(total_));
  bar_->setValue(done_ > total_ ? bar_->maximum() : int(done_));
  if (bar_->isHidden() || !isVisible()) {
    bar_->show();
    present(label_->text(), false);
    return;
  }
  paintNow(false);
}

void MessageWindow::endProgress() {
  job_.invalidate();
  bar_->hide();
}

void MessageWindow::takeKeyboard() {
  if (holdsKeyboard_) return;
  holdsKeyboard_ = true;
  returnFocus_ = QApplication::focusWidget();
  returnWindow_ = QApplication::activeWindow();
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  QWidget::show();  // a flag change hides the window
  activateWindow();
  setFocus(Qt::OtherFocusReason);
  grabKeyboard();
}

void MessageWindow::giveKeyboardBack() {
  if (!holdsKeyboard_) return;
  holdsKeyboard_ = false;
  releaseKeyboard();
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  if (visible) QWidget::show();
  if (QWidget* window = returnWindow_.data(); window && window->isVisible()) window->activateWindow();
  if (QWidget* back = returnFocus_.data()) back->setFocus(Qt::OtherFocusReason);
  returnFocus_.clear();
  returnWindow_.clear();
}

void MessageWindow::show(const QString& text) {
  present(text, false);
  emit textShown(text, false);
}

QString MessageWindow::showAndWait(const QString& text) {
  QEventLoop loop;
  QString result;
  waits_.push_back({&loop, &result});
  present(text, true);
  emit textShown(text, true);
  if (!waits_.empty() && waits_.back().loop == &loop) loop.exec();
  clear();
  return result;
}

void MessageWindow::showFor(const QString& text, int milliseconds) {
  QEventLoop loop;
  QString result;
  waits_.push_back({&loop, &result});
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, this, [this, &loop] {
    if (!waits_.empty() && waits_.back().loop == &loop) finishWait(QString());
  });
  timer.start(milliseconds);
  present(text, true);
  emit textShown(text, true);
  if (!waits_.empty() && waits_.back().loop == &loop) loop.exec();
  clear();
}

void MessageWindow::clear() {
  if (!waits_.empty()) {
    // A nested wait still runs: keep watching for its key.
    return;
  }
  giveKeyboardBack();
  endProgress();
  hide();
  label_->clear();
}

bool MessageWindow::propagated(QObject* watched, QEvent* event) {
  // A key the focused box leaves comes again for each of its parents: one key, one step.
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool again =
      event == lastKey_ && widget && lastReceiver_ && widget != lastReceiver_ && widget->isAncestorOf(lastReceiver_);
  lastKey_ = event;
  if (!again) lastReceiver_ = widget;
  return again;
}

void MessageWindow::clearUnlessReplaced() {
  const quint64 before = shown_;
  QTimer::singleShot(0, this, [this, before] {
    if (shown_ == before) clear();
  });
}

void MessageWindow::finishWait(const QString& key) {
  if (waits_.empty()) return;
  Wait w = waits_.back();
  waits_.pop_back();
  *w.result = key;
  w.loop->quit();
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyRelease && swallowRelease_ > 0 && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    --swallowRelease_;
    return true;
  }
  // Every key press is followed to the widget it came to first, even with nothing shown, so a
  // text that a key brings up is told apart from the next key.
  const bool again = type == QEvent::KeyPress && propagated(watched, event);
  if (!isWaiting() && !isVisible()) return QObject::eventFilter(watched, event);
  if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isQuitKey(*key)) return QObject::eventFilter(watched, event);
    switch (key->key()) {
      case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
      case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_NumLock:
        return QObject::eventFilter(watched, event);
      default: break;
    }
    if (!isWaiting()) {
      // A text shown without waiting goes at the next key; the key does its own work, and a
      // text that the key itself brings up stays.
      if (type == QEvent::KeyPress && !again) clearUnlessReplaced();
      return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride) {
      // Claim the key so no shortcut or menu fires; it then arrives here as a key press.
      event->accept();
      return true;
    }
    if (!key->isAutoRepeat()) swallowRelease_ = 1;
    finishWait(key->text());
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    if (!isWaiting()) {
      clearUnlessReplaced();
      return QObject::eventFilter(watched, event);
    }
    finishWait(QString());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
