// Key preview and the F10/F11 mapping (see key_preview.h).
#include "formbase/key_preview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace formbase {

std::string& popfield1() {
  static std::string name;
  return name;
}

bool popupKeyOf(const QKeyEvent& e, PopupKey& key) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
  switch (e.key()) {
    case Qt::Key_F5: key = PopupKey::F5; return true;
    case Qt::Key_F6: key = PopupKey::F6; return true;
    default: return false;
  }
}

KeyPreview::KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler)
    : QObject(form), form_(form), handler_(std::move(handler)) {
  QCoreApplication::instance()->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || inHandler_ || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (w != form_ && !form_->isAncestorOf(w)) return false;
  // A key the control ignores travels on to its parents and passes here again; the handler
  // consumes what it acts on, so it never acts twice on one key.
  inHandler_ = true;
  bool consumed = handler_(static_cast<QKeyEvent*>(event));
  inHandler_ = false;
  return consumed;
}

}  // namespace formbase
