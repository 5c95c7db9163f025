// Re-layout of a form on resize (see resizable.h).
#include "formbase/resizable.h"

#include <QLayout>
#include <QWidget>

namespace formbase {

Resizable::Resizable(QWidget* form) : QObject(form), form_(form) { setObjectName(QStringLiteral("Resizable2")); }

void Resizable::AdjustControls() {
  ++adjustments_;
  if (QLayout* l = form_->layout()) {
    l->invalidate();
    l->activate();
  }
}

}  // namespace formbase
