// The ALT+F1 binding: an application-wide event filter, so it holds in modal dialogs and in the
// message window's waits as well.
#include "platform/quit_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>

#include "platform/caps_lock.h"

namespace platform {
namespace {

class QuitKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && isQuitKey(*static_cast<QKeyEvent*>(event))) {
      restoreCapsLock();  // the keyboard is the user's, not the program's
      std::_Exit(0);
    }  // at once: no destructors, no commits of buffered edits
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

bool isQuitKey(const QKeyEvent& event) {
  const auto mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                         Qt::MetaModifier);
  return event.key() == Qt::Key_F1 && mods == Qt::AltModifier;
}

void installQuitKey() {
  static QuitKeyFilter* filter = nullptr;
  if (filter || !qApp) return;
  filter = new QuitKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace platform
