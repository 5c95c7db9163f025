// The crew's lines of a call as a window (see viewhvtl_window.h).
#include "calllog/browse/viewhvtl_window.h"

#include "formbase/browse_window.h"
#include "calllog/browse/work_order_sheet_model.h"
#include "calllog/browse/worksheet_modal.h"
#include "calllog/worksheet_views.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

// Shows the work-sheet lines carrying a call's log number in a modal window. viewhvtl takes the
// number from the log cursor, opens the matching lines and gives them to the window with the
// columns built here; viewhvtlKey wraps that call as a key program.
std::vector<formbase::BrowseColumn> lineColumns() {
  std::vector<formbase::BrowseColumn> out;
  for (const WorksheetColumn& c : worksheetLineColumns()) {
    formbase::BrowseColumn b{c.field, c.heading};
    if (c.preview > 0) {
      std::string field = c.field;
      int n = c.preview;
      b.shown = [field, n](const xbase::Cursor& r) { return memoPreview(r, field, n); };
    }
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace

void viewhvtl(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent) {
  std::unique_ptr<xbase::Cursor> lines = openCallWorksheetLines(dataFolder, log.text("logno").bytes, io);
  if (!lines) return;
  // The window works on `*lines`, which this function owns, so the cursor must stay alive for as
  // long as the window runs.
  runWorksheetModal(new formbase::BrowseWindow(*lines, lineColumns(), QStringLiteral("HVT ENTRIES - PRESS ESC TO EXIT"),
                                               "viewhvtl", worksheetParent(parent)));
}

LogKeyProgram viewhvtlKey(std::string dataFolder, app_core::UserIo& io) {
  // The folder name is moved into the program, but `io` is only referenced and must outlive it.
  return [dataFolder = std::move(dataFolder), &io](xbase::Cursor& log) { viewhvtl(log, dataFolder, io); };
}

}  // namespace calllog
