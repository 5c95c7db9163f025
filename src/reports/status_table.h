// The work-order status report's table without its form: for a range of work orders and of
// transaction dates, the log's calls and, where the family's tables are in the data folder, the
// estimates, work-sheet lines, vouchers, receipts and invoice lines, each row classed and keyed,
// in one work table of the data folder ordered by work order, class, name and date. The table is
// deleted when the StatusTable goes, on every path.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app_core/user_io.h"
#include "formbase/core/report_types.h"
#include "reports/scoped_work_table.h"
#include "xbase/cursor.h"

namespace reports {

struct StatusRanges {
  std::string fromOrder = std::string(16, ' ');
  std::string toOrder = std::string(16, 'Z');
  xbase::Date fromDate{};
  xbase::Date toDate = xbase::Date::fromYmd(9999, 12, 31);
};

// `cfmatp` and `cfeqpp`: where descriptions of materials and equipment come from.
struct StatusSettings {
  std::string matp = kCostTable;
  std::string eqpp = kCostTable;
  static constexpr const char* kCostTable = "Cost Table File";
};

const std::vector<formbase::ReportType>& statusTypes();  // the four, in list order
inline const char* const kDefaultStatusType = "Work Order Status Condensed Detail";
std::string statusLayoutFor(const std::string& type);  // outside the list: the default's

// Every column of the log followed by the report's 24 columns.
xbase::TableSchema statusTableSchema();
// "YYYYMMDD Month d, yyyy" ("20240310 March 10, 2024"); blank for an empty date.
std::string statusDateText(xbase::Date d);

class StatusTable {
 public:
  // Gathers; `io` shows the steps' notices (may be null). Throws XbaseError when a table cannot
  // be read or the work table written.
  StatusTable(const std::string& dataFolder, const StatusRanges& ranges, const StatusSettings& settings,
              app_core::UserIo* io = nullptr);
  ~StatusTable();
  StatusTable(const StatusTable&) = delete;
  StatusTable& operator=(const StatusTable&) = delete;

  xbase::Cursor& begfile() { return table_->cursor(); }  // in its order, on the first row
  size_t rows() const { return rows_; }
  const std::string& path() const { return table_->path(); }

 private:
  std::unique_ptr<ScopedWorkTable> table_;
  size_t rows_ = 0;
};

}  // namespace reports
