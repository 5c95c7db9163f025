// Listing the work-sheet headers and lines booked to a call's work order, and writing a change
// straight into them; nothing of this module opens it. A modal window of its own ("HVT ENTRIES -
// ..."), with its column layout under its own name; without the sibling module's tables it says
// "Hestrel Files not found" and opens nothing.
#pragma once
#include <functional>
#include <string>

#include "app_core/user_io.h"
#include "calllog/browse/viewhvtl_window.h"

class QWidget;

namespace xbase {
class Cursor;
}

namespace calllog {

// The window opens over `parent`, else over the active window. `bindF1`, when set, takes F1 from
// the caller while the view is open and hands it `viewhvt` itself when the view ends.
void viewhvt(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent = nullptr,
             std::function<void(LogKeyProgram)> bindF1 = {});

}  // namespace calllog
