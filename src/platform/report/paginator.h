// Lays a layout out over the data into pages: bands, group breaks with their headers and
// footers, totals, memos that grow and continue on the next page, and label grids.
#pragma once
#include <map>
#include <stdexcept>
#include <string>

#include <QDateTime>

#include "platform/report/layout.h"
#include "platform/report/page_model.h"
#include "platform/report/report_runner.h"

namespace report {

// The user stopped the run from the progress.
class ReportCancelled : public std::runtime_error {
 public:
  ReportCancelled() : std::runtime_error("The report was cancelled.") {}
};

struct PaginateOptions {
  std::map<std::string, xbase::Value> variables;
  ProgressFn progress;  // called with (page, 0) as each page is begun
  QDateTime runTime = QDateTime::currentDateTime();
};

// Throws LayoutError for a faulty expression (naming file and line) and ReportCancelled. The pages
// done are held in memory up to 32 MB of them; past it they go to a work file (page_store.h).
Document paginate(const Layout& layout, ReportData& data, const PaginateOptions& options = {});

// Test hook: the bytes of pages held in memory (0: 32 MB), to make a short report store pages.
void setHeldPageBytesForTests(size_t bytes);

}  // namespace report
