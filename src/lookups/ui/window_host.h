// The PickerHost of the Qt program: list pickers in a PickerWindow, calendars in a
// CalendarWindow, each over the calling form.
#pragma once
#include <QPointer>
#include <QWidget>

#include "lookups/lookup_context.h"

namespace lookups {

class WindowHost : public PickerHost {
 public:
  explicit WindowHost(QWidget* caller) : caller_(caller) {}

  PickerResult run(PickerSession& picker) override;
  // A modeless calendar belongs to the calling form and closes with it.
  void showCalendar(std::shared_ptr<DatePicker> picker) override;

 private:
  QPointer<QWidget> caller_;
};

}  // namespace lookups
