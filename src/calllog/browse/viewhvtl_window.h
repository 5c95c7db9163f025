// Listing, read-only, the crew's work-sheet lines that carry a call's log number; the log browse
// windows bind it to F1. A modal window of its own ("HVT ENTRIES - ..."), so F1 of the calling
// browse does nothing while it is open; it keeps its column layout under its own name. Without the
// sibling module's tables it says "Hestrel Files not found" and opens nothing.
#pragma once
#include <functional>
#include <string>

#include "app_core/user_io.h"

class QWidget;

namespace xbase {
class Cursor;
}

namespace calllog {

// What F1 runs in a log browse window, on the call under the cursor.
using LogKeyProgram = std::function<void(xbase::Cursor& log)>;

// The window opens over `parent`, else over the active window.
void viewhvtl(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent = nullptr);

// F1 of the log browse windows: `viewhvtl` over the data folder.
LogKeyProgram viewhvtlKey(std::string dataFolder, app_core::UserIo& io);

}  // namespace calllog
