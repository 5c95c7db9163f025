// The message window's placement, waits and key watching.
#include "platform/message_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "platform/quit_key.h"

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
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 6);
  label_ = new QLabel(this);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  layout->addWidget(label_);
  setStyleSheet("MessageWindow { background: #ffffe1; border: 1px solid #404040; }");
}

QString MessageWindow::text() const { return isVisible() ? label_->text() : QString(); }

void MessageWindow::present(const QString& text) {
  label_->setText(text);
  label_->setMaximumWidth(520);
  adjustSize();
  QRect area;
  if (anchor_ && anchor_->isVisible())
    area = QRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid()) move(area.right() - width() - 16, area.top() + 48);
  QWidget::show();
  raise();
  watchInput(true);
}

void MessageWindow::show(const QString& text) {
  present(text);
  emit textShown(text, false);
}

QString MessageWindow::showAndWait(const QString& text) {
  QEventLoop loop;
  QString result;
  waits_.push_back({&loop, &result});
  present(text);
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
  present(text);
  emit textShown(text, true);
  if (!waits_.empty() && waits_.back().loop == &loop) loop.exec();
  clear();
}

void MessageWindow::clear() {
  if (!waits_.empty()) {
    // A nested wait still runs: keep watching for its key.
    return;
  }
  watchInput(false);
  hide();
  label_->clear();
}

void MessageWindow::finishWait(const QString& key) {
  if (waits_.empty()) return;
  Wait w = waits_.back();
  waits_.pop_back();
  *w.result = key;
  w.loop->quit();
}

void MessageWindow::watchInput(bool on) {
  if (on == watching_) return;
  watching_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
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
      // A text shown without waiting goes at the next key; the key does its own work.
      if (type == QEvent::KeyPress) QTimer::singleShot(0, this, [this] { clear(); });
      return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::ShortcutOverride) {
      // Claim the key so no shortcut or menu fires; it then arrives here as a key press.
      event->accept();
      return true;
    }
    finishWait(key->text());
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    if (!isWaiting()) {
      QTimer::singleShot(0, this, [this] { clear(); });
      return QObject::eventFilter(watched, event);
    }
    finishWait(QString());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
