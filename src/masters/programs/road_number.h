// The road master form's numbering of a section shown with `recnum` 0: `getrdrec` from the
// counter `rdrec`, its lock waited for a bounded time. When the lock does not come free the user
// is told, the section keeps 0 and is numbered the next time it is shown in add or edit mode.
#pragma once
#include <chrono>
#include <string>

#include "app_core/user_io.h"

namespace xbase {
class Cursor;
}

namespace masters {

inline constexpr const char* kRoadCounterBusy =
    "The road record counter is in use by another workstation. This road section will be numbered later.";

// True when the current record of `rdmast` has a number (it had one, or was given one now).
bool numberRoad(xbase::Cursor& rdmast, const std::string& dataFolder, app_core::UserIo& io,
                std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

}  // namespace masters
