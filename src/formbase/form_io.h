// How a form and its parts (boxes, grids, the record bar, a browse over it) speak to the user: all
// through the form's io (FormContext::io), which a part finds up the object tree; on the screen
// (a WidgetUserIo), and for a part outside every form, a WidgetUserIo over the part's window.
#pragma once
#include <string>

#include <QString>

#include "platform/widget_user_io.h"

class QObject;

namespace formbase {

// The form's io for its parts to find; null: none any more.
void setFormIo(QObject* form, app_core::UserIo* io);
// The io of the form `part` belongs to (it lives as long as the form); null outside every form.
app_core::UserIo* formIoOf(const QObject* part);
// The form `part` belongs to; null outside every form.
QWidget* formOf(const QObject* part);

// The io of the form `part` belongs to.
class FormIo {
 public:
  explicit FormIo(const QObject* part);
  app_core::UserIo& operator*() const { return *io_; }
  app_core::UserIo* operator->() const { return io_; }

  void show(const QString& text) const;  // the message window, not waiting
  void message(const QString& text, const QString& title = QStringLiteral(" "),
               app_core::Icon icon = app_core::Icon::None) const;
  bool askYesNo(const QString& text, const QString& title, app_core::Icon icon, bool defaultNo) const;

 private:
  platform::WidgetUserIo own_;
  app_core::UserIo* io_ = nullptr;
};

}  // namespace formbase
