// The Qt program's picker host (see window_host.h).
#include "lookups/ui/window_host.h"

#include "lookups/date_picker.h"
#include "lookups/ui/calendar_window.h"
#include "lookups/ui/picker_window.h"

namespace lookups {

PickerResult WindowHost::run(PickerSession& picker) {
  // Over the calling form itself, so that it opens centred on that form.
  PickerWindow w(picker, caller_.data());
  return w.run();
}

void WindowHost::showCalendar(std::shared_ptr<DatePicker> picker) {
  if (picker->modeless()) {
    // Owned by the calling form itself (not its main window): it closes with the form whose
    // variables it writes.
    (new CalendarWindow(std::move(picker), caller_))->open();  // deletes itself when it closes
    return;
  }
  CalendarWindow w(std::move(picker), caller_.data());
  w.open();
}

}  // namespace lookups
