// The log report's run without its form: the calls within the ranges copied into a work table
// of the data folder with their two sort keys written, the rows put in the run's order and
// linked to their road sections; and the report types with the layouts they print. The caller
// prints from `logtemp()`, moved through the run's order by first() and next(), and lets the run
// go, which deletes its work table. The order is kept as record numbers and keys in bounded
// memory (RowOrder), whatever the number of calls.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formbase/core/report_types.h"
#include "reports/log_ranges.h"
#include "reports/row_order.h"
#include "reports/scoped_work_table.h"
#include "xbase/cursor.h"

namespace reports {

// "Report Order", in list order; "Secondary Order" is the same followed by "Nothing".
const std::vector<std::string>& reportOrders();
const std::vector<std::string>& secondaryOrders();
inline const char* const kNothing = "Nothing";
inline const char* const kDateDescending = "Date-Descending";
inline const char* const kHistoryType = "Work Order w/ Constituent History";
inline const char* const kDefaultReportType = "Work Order 2";

enum class LogOutput { Printer, Screen, Pdf, Spreadsheet };

const std::vector<formbase::ReportType>& reportTypes();  // the fourteen, in list order
// The layout a type prints to an output; a type outside the list prints the default type's.
std::string layoutFor(const std::string& reportType, LogOutput output);

// The key an order entry writes into sort1 or sort2; an entry outside the list gives the log
// number, "Nothing" one blank.
std::string sortKey(const std::string& order, const xbase::RecordSource& row);

struct LogReportChoice {
  std::string reportOrder;  // zlogopt.rptsort
  std::string secondaryOrder = kNothing;
  std::string reportType = kDefaultReportType;
};

class LogReportRun {
 public:
  // Selects, keys, orders and links. Without a match no work table is left and empty() is true.
  // Throws XbaseError when a table cannot be read or written; the work tables are gone then too.
  LogReportRun(const std::string& dataFolder, const RangeValues& ranges, const LogReportChoice& choice);
  ~LogReportRun();
  LogReportRun(const LogReportRun&) = delete;
  LogReportRun& operator=(const LogReportRun&) = delete;

  bool empty() const { return rows_ == 0; }
  size_t rows() const { return rows_; }
  xbase::Cursor& logtemp() { return table_->cursor(); }  // on the first row of the run's order
  xbase::Cursor* rdmast() { return rdmast_.get(); }      // linked to logtemp through loccode
  // Move logtemp to the first row of the run's order and on to the next; false past the last,
  // logtemp then at its end. A run without rows has none.
  bool first();
  bool next();
  bool sortSpilled() const { return order_ && order_->spilled(); }  // the order lies in a work file
  const std::string& workTablePath() const { return table_->path(); }
  void finish();  // drops the link and deletes the work table now

 private:
  std::unique_ptr<ScopedWorkTable> table_;
  std::unique_ptr<xbase::Cursor> rdmast_;
  std::unique_ptr<RowOrder> order_;
  size_t rows_ = 0;
};

}  // namespace reports
