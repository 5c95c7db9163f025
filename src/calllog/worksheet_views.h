// The data under the work-sheet views of a call, `viewhvtl` (the crew's lines that carry the
// call's log number, read-only) and `viewhvt` (the headers and lines booked to its work order,
// written unbuffered), with the columns the grid shows. The tables are the sibling module's:
// when either is missing the views say "Hestrel Files not found" and open nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app_core/user_io.h"

namespace xbase {
class Cursor;
}

namespace calllog {

// A column of a work-sheet grid: a field of the header or of the line, its heading, and for a
// memo the number of characters its read-only preview shows.
struct WorksheetColumn {
  bool header;  // from `rm3head`, else from `rm3det`
  const char* field;
  const char* heading;
  int preview = 0;  // > 0: the memo's first characters, never editable
};
const std::vector<WorksheetColumn>& worksheetLineColumns();     // `viewhvtl`, layout "viewhvtl"
const std::vector<WorksheetColumn>& workOrderSheetColumns();    // `viewhvt`, layout "viewhvt"

bool worksheetTablesPresent(const std::string& dataFolder);

// `viewhvtl`: the lines whose `logno` equals the call's (a blank number lists the blank ones),
// in the order of tag `logno1`, read-only. Null after "Hestrel Files not found".
std::unique_ptr<xbase::Cursor> openCallWorksheetLines(const std::string& dataFolder, const std::string& logno,
                                                     app_core::UserIo& io);

// `viewhvt`: each header shown once per line (once, without a line, when it has none), in the
// header's `date` order, where the header's or the line's `project` is the call's work order.
struct WorkOrderSheets {
  std::unique_ptr<xbase::Cursor> head, det;  // shared, unbuffered: a change is written at once
  struct Row {
    uint32_t head;
    uint32_t line;  // 0: no line
  };
  std::vector<Row> rows;
  ~WorkOrderSheets();
};
// Null after "There is not a Work Order Number for that record" or "Hestrel Files not found".
std::unique_ptr<WorkOrderSheets> openWorkOrderSheets(const std::string& dataFolder, const std::string& wonumber,
                                                     app_core::UserIo& io);

}  // namespace calllog
