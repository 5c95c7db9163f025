// A log report run's rows as the report engine's data: logtemp walked in the run's order, with
// the road section of each row reached as "rdmast.field".
#pragma once
#include <memory>

#include "platform/report/report_runner.h"
#include "reports/log_report.h"

namespace reports {

inline std::unique_ptr<report::ReportData> logReportData(LogReportRun& run) {
  std::vector<xbase::Cursor*> children;
  if (run.rdmast()) children.push_back(run.rdmast());
  return report::cursorData(run.logtemp(), std::move(children),
                            [&run](bool fromStart) { return fromStart ? run.first() : run.next(); });
}

}  // namespace reports
