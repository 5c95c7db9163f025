// Choosing the calls, orders and report type of a log report.
//
// The log report selection `selzlog` (`LOGRPT`, "Callward File Report Selection"): the calls of
// the log by the seventeen ranges of the log range set, in a Report Order kept in
// `zlogopt.rptsort` for every workstation and a Secondary Order, as one of fourteen report types,
// to the printer, the preview, a PDF file or a spreadsheet. Each output runs a LogReportRun (its
// work tables in the data folder, deleted after the output whatever came of it) and prints the
// type's layout over the run's `logtemp` with its road sections.
//
// The form has no reset of its own: it shows what the range variables hold, so its callers set
// them before opening it (the launcher `selzlog` to the launcher's defaults, the log form's
// "Print Reports" narrowed to a call). Closing releases the range variables and the Secondary
// Order and Report Type choices.
#pragma once
#include <memory>
#include <string>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"
#include "reports/forms/log_range_variables.h"
#include "reports/log_ranges.h"
#include "reports/log_report.h"

class QWidget;

namespace formbase {
class Variables;
}

namespace report {
class ReportData;
}

namespace reports {

class LogReportRun;

inline const char* const kLogReportName = "LOGRPT";
inline const char* const kReportOrderBinding = "zlogopt.rptsort";
inline const char* const kSecondaryOrderVar = "rpt_srtb";
inline const char* const kReportTypeVar = "rpt_type5";

formbase::DialogSpec logReportDialog();
formbase::SelectionSpec logReportSelection();

class SelzlogSelection : public formbase::SelectionForm {
  Q_OBJECT
 public:
  explicit SelzlogSelection(formbase::FormContext context, QWidget* parent = nullptr);
  ~SelzlogSelection() override;

  // The range values as the next run takes them: each variable's value, its default where it
  // has none.
  RangeValues ranges() const;
  LogReportChoice choice() const;
  // The work table of the output under way (for tests); empty between outputs.
  std::string workTablePath() const;

 protected:
  report::ReportData* selectResult() override;
  void releaseResult() override;
  std::string resultAlias() override { return "logtemp"; }
  std::string layoutName() override;

 private:
  std::unique_ptr<LogReportRun> run_;
  std::unique_ptr<report::ReportData> data_;
};

// The form loaded; null when its tables cannot be opened (the user was told).
std::unique_ptr<SelzlogSelection> openLogReport(const formbase::FormContext& context, QWidget* parent = nullptr);

// The launcher `selzlog`: the sixteen declared pairs at the launcher's defaults (not Home Phone
// or Pos. Feedback), then the form. A caller such as "Print Reports" passes its own values.
std::unique_ptr<SelzlogSelection> launchLogReport(const formbase::FormContext& context, QWidget* parent = nullptr,
                                               const RangeValues& values = launcherDefaults());

}  // namespace reports
