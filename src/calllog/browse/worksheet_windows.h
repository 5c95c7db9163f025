// The work-sheet views of a call as windows. `viewhvtl` lists, read-only, the crew's lines that
// carry the call's log number; the log browse windows bind it to F1. `viewhvt` lists the headers
// and lines booked to the call's work order and writes a change straight into them; nothing of
// this module opens it. Each is a modal window of its own ("HVT ENTRIES - ..."), so F1 of the
// calling browse does nothing while it is open, and keeps its column layout under its own name.
// Without the sibling module's tables each says "Hestrel Files not found" and opens nothing.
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
// `bindF1`, when set, takes F1 from the caller while the view is open and hands it `viewhvt`
// itself when the view ends.
void viewhvt(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent = nullptr,
             std::function<void(LogKeyProgram)> bindF1 = {});

// F1 of the log browse windows: `viewhvtl` over the data folder.
LogKeyProgram viewhvtlKey(std::string dataFolder, app_core::UserIo& io);

}  // namespace calllog
