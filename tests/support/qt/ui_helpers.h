// Helpers for UI tests: answering modal boxes and message-window waits from a timer, so the test
// code after the call that blocks runs as the user would act. Shared by the platform and shell
// test binaries (header only).
#pragma once
#include "support/qt/event_pump.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_window.h"

namespace uitest {

// What a message box showed.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Polls every few milliseconds until `ready` holds, then runs `act` once. Gives up after
// `timeoutMs` so a test that fails never hangs.
inline void when(std::function<bool()> ready, std::function<void()> act, int timeoutMs = 10000) {
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, ready, act, timeoutMs] {
    if (ready()) {
      timer->stop();
      timer->deleteLater();
      act();
    } else if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(5);
}

inline QMessageBox* activeMessageBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Answers the next message box with `button`, recording what it showed into `seen`.
inline void answerNextBox(std::shared_ptr<std::vector<SeenBox>> seen,
                          QMessageBox::StandardButton button = QMessageBox::Ok) {
  when([] { return activeMessageBox() != nullptr; },
       [seen, button] {
         QMessageBox* box = activeMessageBox();
         if (seen) seen->push_back({box->text(), box->windowTitle(), box->icon()});
         if (QAbstractButton* b = box->button(button))
           b->click();
         else
           box->reject();
       });
}

// Answers every message box that comes, with OK, recording each; for as long as the returned
// object lives.
class BoxRecorder {
 public:
  explicit BoxRecorder(QMessageBox::StandardButton button = QMessageBox::Ok) : button_(button) {
    timer_ = new QTimer(qApp);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
      if (QMessageBox* box = activeMessageBox()) {
        seen.push_back({box->text(), box->windowTitle(), box->icon()});
        if (QAbstractButton* b = box->button(button_))
          b->click();
        else
          box->reject();
      }
    });
    timer_->start(5);
  }
  ~BoxRecorder() { delete timer_.data(); }
  std::vector<SeenBox> seen;

 private:
  QMessageBox::StandardButton button_;
  QPointer<QTimer> timer_;
};

// Answers every message-window wait with `key` (a QTest key) typed where the keyboard's focus is,
// as a user would, recording each text shown, waiting or not; a text shown without waiting gets
// no key. For as long as the object lives.
class MessageRecorder {
 public:
  explicit MessageRecorder(Qt::Key key = Qt::Key_Space, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    auto& window = platform::MessageWindow::instance();
    connection_ = QObject::connect(&window, &platform::MessageWindow::textShown, &window,
                                   [this, key, mods](const QString& text, bool waiting) {
                                     shown.push_back(text);
                                     if (waiting && answer)
                                       QTimer::singleShot(0, qApp, [key, mods] {
                                         if (!platform::MessageWindow::instance().isWaiting()) return;
                                         QWidget* focus = QApplication::focusWidget();
                                         QTest::keyClick(focus ? focus : &platform::MessageWindow::instance(), key, mods);
                                       });
                                   });
  }
  ~MessageRecorder() { QObject::disconnect(connection_); }
  bool answer = true;
  std::vector<QString> shown;

 private:
  QMetaObject::Connection connection_;
};

using testsupport::pumpUntil;

}  // namespace uitest
