// Posted key events and the application-wide F10/F11 mapping filter.
#include "platform/key_stuffing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

// Gives the text a typed key would carry. Qt's letter codes are the capitals, so Key_A becomes "a"
// without Shift and "A" with it. Control and Meta combinations carry no text, while Alt leaves it
// in place.
QString keyText(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return {};
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    QChar c(char16_t('a' + (key - Qt::Key_A)));
    return (modifiers & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c);
  }
  // Qt's codes in this range equal the character codes, so digits and punctuation are used as they
  // are; Shift does not change them.
  if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(char16_t(key)));
  if (key == Qt::Key_Escape) return QStringLiteral("\x1b");
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return QStringLiteral("\r");
  return {};
}

// The events are only queued, and the queue takes ownership of them. The receiver sees them when
// the event loop next runs, after the caller has gone on.
void postKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers) {
  const QString text = keyText(key, modifiers);
  QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Swaps a mapped key for its partner by swallowing the press and posting the other key to the same
// widget. It sits on the application, so it sees the events of all windows.
class KeyMappingFilter : public QObject {
 public:
  using QObject::QObject;
  bool f10 = false;
  bool f11 = false;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Only Shift may accompany a mapped key, and it is passed on: Shift+F10 becomes Shift+F5.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
      return QObject::eventFilter(watched, event);
    int mapped = 0;
    if (f10 && key->key() == Qt::Key_F10) mapped = Qt::Key_F5;
    if (f11 && key->key() == Qt::Key_F11) mapped = Qt::Key_F6;
    // Qt delivers a key to the window object before the widget, and the filter sees both. Only the
    // widget's event is turned, so the new key goes to the widget.
    if (!mapped || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
      // Let the key reach the widget as a key press, where it is turned into the other key.
      event->accept();
      return true;
    }
    // The posted key is F5 or F6, which this filter does not map, so it passes through when it
    // comes back.
    postKey(watched, mapped, key->modifiers());
    return true;
  }
};

// Creates and installs the filter on first use, even when a caller only asks whether a mapping is
// on. The application owns it, and the QPointer turns null when it is deleted.
KeyMappingFilter& mapping() {
  static QPointer<KeyMappingFilter> filter;
  if (!filter) {
    filter = new KeyMappingFilter(qApp);
    qApp->installEventFilter(filter);
  }
  return *filter;
}

}  // namespace

void stuffKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  if (!target) return;
  QWidget* receiver = target;
  // A focused widget in another window is passed over, so the key stays within the target's
  // window.
  if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == target->window())
    receiver = focus;
  postKey(receiver, key, modifiers);
}

void stuffKey(QWidget* target, const QKeySequence& key) {
  if (key.isEmpty()) return;
  // Further keys are dropped: "Ctrl+K, Ctrl+C" sends Ctrl+K alone.
  const QKeyCombination combination = key[0];
  stuffKey(target, int(combination.key()), combination.keyboardModifiers());
}

// Calling this again changes nothing, and no function here switches a mapping off.
void mapF10ToF5() { mapping().f10 = true; }
void mapF11ToF6() { mapping().f11 = true; }
bool f10MapsToF5() { return mapping().f10; }
bool f11MapsToF6() { return mapping().f11; }

}  // namespace platform
