// The forms' way to the user (see form_io.h).
#include "formbase/form_io.h"

#include <QVariant>
#include <QWidget>

#include "formbase/form_core.h"

namespace formbase {
namespace {

constexpr const char* kIoProperty = "callwardUserIo";

// The nearest object up the tree that carries a form's io.
const QObject* formUp(const QObject* o) {
  for (; o; o = o->parent())
    if (const QVariant v = o->property(kIoProperty); v.isValid() && v.value<void*>()) return o;
  return nullptr;
}

app_core::UserIo* ioUp(const QObject* o) {
  const QObject* form = formUp(o);
  return form ? static_cast<app_core::UserIo*>(form->property(kIoProperty).value<void*>()) : nullptr;
}

QWidget* widgetUp(const QObject* o) {
  for (; o; o = o->parent())
    if (o->isWidgetType()) return const_cast<QWidget*>(static_cast<const QWidget*>(o));
  return nullptr;
}

}  // namespace

void setFormIo(QObject* form, app_core::UserIo* io) {
  form->setProperty(kIoProperty, io ? QVariant::fromValue(static_cast<void*>(io)) : QVariant());
}

app_core::UserIo* formIoOf(const QObject* part) { return ioUp(part); }

QWidget* formOf(const QObject* part) {
  const QObject* form = formUp(part);
  return form && form->isWidgetType() ? const_cast<QWidget*>(static_cast<const QWidget*>(form)) : nullptr;
}

FormIo::FormIo(const QObject* part) : own_(widgetUp(part), formHoldingTable), io_(ioUp(part)) {
  // On the screen a part's box shows over the part's own window, as its form's would.
  if (!io_ || dynamic_cast<platform::WidgetUserIo*>(io_)) io_ = &own_;
}

void FormIo::show(const QString& text) const { io_->show(text.toStdString()); }

void FormIo::message(const QString& text, const QString& title, app_core::Icon icon) const {
  io_->message(text.toStdString(), title.toStdString(), icon);
}

bool FormIo::askYesNo(const QString& text, const QString& title, app_core::Icon icon, bool defaultNo) const {
  return io_->askYesNo(text.toStdString(), title.toStdString(), icon, defaultNo);
}

}  // namespace formbase
