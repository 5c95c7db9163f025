// The log report selection `selzlog` (see selzlog_selection.h).
#include "reports/forms/selzlog_selection.h"

#include <QString>

#include "app_core/repair_advice.h"
#include "formbase/form_io.h"
#include "formbase/core/variables.h"
#include "reports/forms/log_range_variables.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"
#include "reports/output/log_report_data.h"
#include "xbase/cursor.h"

namespace reports {

namespace {

// Any text other than these three exact spellings means the printer, so "pdf" in small letters
// does too.
LogOutput outputOf(const std::string& prtwhere) {
  if (prtwhere == "PDF") return LogOutput::Pdf;
  if (prtwhere == "XLS") return LogOutput::Spreadsheet;
  if (prtwhere == "Screen") return LogOutput::Screen;
  return LogOutput::Printer;
}

// Compares whole strings, so case and trailing blanks count.
bool listed(const std::vector<std::string>& list, const std::string& value) {
  for (const auto& x : list)
    if (x == value) return true;
  return false;
}

}  // namespace

formbase::DialogSpec logReportDialog() {
  return formbase::reportDialog(kLogReportName, "Callward File Report Selection", true, "kbrfpop");
}

// The variable names bound here are the ones choice() reads back through listValue(), so a binding
// must change in both places.
formbase::SelectionSpec logReportSelection() {
  formbase::SelectionSpec s;
  s.source = "zlog";
  s.ranges = logRanges();
  s.rangesFromCaller = true;
  // The Report Order kept for every workstation; the road sections are linked by the run itself.
  s.tables = {formbase::FormTable{.alias = "zlogopt", .writable = true}};
  s.orderVar = kReportOrderBinding;
  for (const std::string& o : reportOrders()) s.orders.push_back({o, {}});  // LogReportRun writes the keys
  s.secondOrderVar = kSecondaryOrderVar;
  s.secondOrders = secondaryOrders();
  s.defaultSecondOrder = kNothing;
  s.typeVar = kReportTypeVar;
  s.types = reportTypes();
  s.defaultType = kDefaultReportType;
  return s;
}

SelzlogSelection::SelzlogSelection(formbase::FormContext context, QWidget* parent)
    : formbase::SelectionForm(logReportDialog(), logReportSelection(), std::move(context), parent) {}

SelzlogSelection::~SelzlogSelection() { releaseResult(); }

RangeValues SelzlogSelection::ranges() const { return rangeValuesOf(variablesOf(context())); }

// Reads the lists as they stand now. A secondary order or type that its list does not hold is
// replaced by the default, so the run and layoutName() get a known value for both.
LogReportChoice SelzlogSelection::choice() const {
  LogReportChoice c;
  // A stored order outside the list shows empty and sorts by log number (sortKey's own rule).
  c.reportOrder = listValue(kReportOrderBinding);
  const std::string second = listValue(kSecondaryOrderVar);
  c.secondaryOrder = listed(secondaryOrders(), second) ? second : kNothing;
  const std::string type = listValue(kReportTypeVar);
  // The label selection binds its type to the same name, rpt_type5. A value left there that is not
  // one of these captions gives kDefaultReportType.
  bool known = false;
  for (const formbase::ReportType& t : reportTypes()) known = known || t.caption == type;
  c.reportType = known ? type : kDefaultReportType;
  return c;
}

std::string SelzlogSelection::workTablePath() const { return run_ ? run_->workTablePath() : std::string(); }

std::string SelzlogSelection::layoutName() { return layoutFor(choice().reportType, outputOf(prtwhere)); }

// Called for an output: replaces the previous run with one over the current ranges and choices.
// The form keeps ownership of the returned data, and null stops the output, with a message only
// when the run threw.
report::ReportData* SelzlogSelection::selectResult() {
  releaseResult();
  try {
    run_ = std::make_unique<LogReportRun>(context().dataFolder, ranges(), choice());
  } catch (const std::exception& e) {
    run_.reset();
    formbase::FormIo(this).message(QString::fromStdString(app_core::engineErrorText(e)), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
    return nullptr;
  }
  if (run_->empty()) {  // no call in range: nothing printed, no message
    // Dropping the run at once removes its work tables and makes workTablePath() empty again.
    run_.reset();
    return nullptr;
  }
  // The data is built over *run_, so run_ has to stay in place for as long as data_ is in use.
  data_ = logReportData(*run_);
  return data_.get();
}

// The order matters: data_ is built over the run and must be gone before the run is.
void SelzlogSelection::releaseResult() {
  data_.reset();
  run_.reset();  // deletes the run's work tables
}

// Loading is separate from construction and can fail; the form is then destroyed here, and callers
// must test for null before exec().
std::unique_ptr<SelzlogSelection> openLogReport(const formbase::FormContext& context, QWidget* parent) {
  auto form = std::make_unique<SelzlogSelection>(context, parent);
  if (!form->load()) return nullptr;
  return form;
}

std::unique_ptr<SelzlogSelection> launchLogReport(const formbase::FormContext& context, QWidget* parent,
                                               const RangeValues& values) {
  // Must come before openLogReport, because the form shows what the range variables already hold.
  setRangeVariables(variablesOf(context), values);
  return openLogReport(context, parent);
}

}  // namespace reports
