// The Qt program's picker host (see window_host.h).
#include "lookups/ui/window_host.h"

#include "lookups/date_picker.h"
#include "lookups/ui/calendar_window.h"
#include "lookups/ui/picker_window.h"

namespace lookups {

PickerResult WindowHost::run(PickerSession& picker) {
  PickerWindow w(picker, caller_ ? caller_->window() : nullptr);
  return w.run();
}

void WindowHost::showCalendar(std::shared_ptr<DatePicker> picker) {
  QWidget* parent = caller_ ? caller_->window() : nullptr;
  if (picker->modeless()) {
    (new CalendarWindow(std::move(picker), parent))->open();  // deletes itself when it closes
    return;
  }
  CalendarWindow w(std::move(picker), parent);
  w.open();
}

}  // namespace lookups
