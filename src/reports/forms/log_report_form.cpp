// The log report selection `selzlog` (see log_report_form.h).
#include "reports/forms/log_report_form.h"

#include <QString>

#include "formbase/form_messages.h"
#include "formbase/variables.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"
#include "xbase/cursor.h"

namespace reports {

namespace {

using formbase::range;
using xbase::Value;

const char* const kPickHint = "Press F10 or RIGHT MOUSE CLICK to select";
const char* const kF10Hint = "Press F10 to select";

// Prefers the context's own variables and falls back to the global set. ranges() reads through
// this and launchLogReport writes through it, so a launcher's values land where the form looks for
// them.
formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

// The box of each range beyond its variables and defaults, which come from logRanges().
formbase::Range boxOf(const LogRange& r) {
  // The kind alone does not settle the box, so the exceptions below go by the name of the from
  // variable. Renaming one in logRanges() would drop its exception without any error.
  formbase::Range x = range(r.caption, r.field, r.fromVar, r.toVar);
  const std::string& v = r.fromVar;
  switch (r.kind) {
    // The box is as wide as the from default's text: a default of 16 blanks gives a 16-character
    // box. Shortening a default in logRanges() therefore narrows what can be entered.
    case RangeKind::UpperText:
      // Pos. Feedback takes one character, though its bounds hold three.
      x = x.text(v == "mpos5" ? 1 : int(r.fromDefault.text.size()));
      break;
    // Twelve characters hold the whole mask, dashes included: 3 + 1 + 3 + 1 + 4.
    case RangeKind::Text: x = x.text(12).asStored().masked("999-999-9999"); break;
    case RangeKind::Date: x = x.date(); break;
    // Limit and mask go together: four digits, the point and three decimals make 9999.999 the
    // largest entry that fits.
    case RangeKind::Number: x = x.number(0, 9999.999, "9999.999"); break;
  }
  if (v == "mopcode5") x.caption = "Work Code Number";
  x = x.defaults(r.fromDefault, r.toDefault);
  // A range gets the picker with kPickHint unless it is excepted here, so a newly added range has
  // one by default. mdatec5, mdue5 and mpos5 are left without a picker.
  if (v == "mdate5") x = x.picker(kF10Hint, false);  // F10, no right click
  else if (v != "mdatec5" && v != "mdue5" && v != "mpos5") x = x.picker(kPickHint);
  return x;
}

// The match is exact, case included; an empty or unknown destination falls through to the printer.
LogOutput outputOf(const std::string& prtwhere) {
  if (prtwhere == "PDF") return LogOutput::Pdf;
  if (prtwhere == "XLS") return LogOutput::Spreadsheet;
  if (prtwhere == "Screen") return LogOutput::Screen;
  return LogOutput::Printer;
}

bool listed(const std::vector<std::string>& list, const std::string& value) {
  for (const auto& x : list)
    if (x == value) return true;
  return false;
}

}  // namespace

formbase::DialogSpec logReportDialog() {
  formbase::DialogSpec d;
  d.name = kLogReportName;
  d.caption = "Callward File Report Selection";
  d.heading = "Print Where?";
  d.outputs.createFile = true;
  d.outputs.pdfBox = true;
  d.outputs.createXls = true;
  d.normalOnActivate = true;
  d.dispatcher = "kbrfpop";  // F5 in a range box
  return d;
}

formbase::SelectionSpec logReportSelection() {
  formbase::SelectionSpec s;
  s.source = "zlog";
  for (const LogRange& r : logRanges()) s.ranges.push_back(boxOf(r));
  // launchLogReport sets the range variables before the form is built; ranges() supplies the
  // default for one that is missing or null.
  s.rangesFromCaller = true;
  // The Report Order kept for every workstation; the road sections are linked by the run itself.
  s.tables = {{"zlogopt", "", true}};
  s.orderVar = kReportOrderBinding;
  for (const std::string& o : reportOrders()) s.orders.push_back({o, {}});  // LogReportRun writes the keys
  s.secondOrderVar = kSecondaryOrderVar;
  s.secondOrders = secondaryOrders();
  s.defaultSecondOrder = kNothing;
  s.typeVar = kReportTypeVar;
  for (const ReportType& t : reportTypes()) s.types.push_back({t.name, t.layout, t.pdfLayout});
  s.defaultType = kDefaultReportType;
  return s;
}

LogReportForm::LogReportForm(formbase::FormContext context, QWidget* parent)
    : formbase::SelectionForm(logReportDialog(), logReportSelection(), std::move(context), parent) {}

// A base destructor can no longer reach this class's override, so the release is called here.
LogReportForm::~LogReportForm() { releaseResult(); }

// Walks both ends of each range, so the result has an entry for every from and to variable in
// logRanges(), whether or not the variable exists.
RangeValues LogReportForm::ranges() const {
  const formbase::Variables& vars = variablesOf(context());
  RangeValues out;
  for (const LogRange& r : logRanges())
    for (const auto& [name, fallback] : {std::pair{r.fromVar, r.fromDefault}, std::pair{r.toVar, r.toDefault}}) {
      // Only a missing or null variable takes the default; a blank value that is not null is used
      // as it stands.
      auto v = vars.get(name);
      out[name] = v && !v->isNull() ? *v : fallback;
    }
  return out;
}

// Turns the list values into what LogReportRun and layoutFor take. The secondary order and the
// type are checked against their lists and replaced by kNothing or kDefaultReportType when not
// found; the report order is passed on unchecked.
LogReportChoice LogReportForm::choice() const {
  LogReportChoice c;
  // A stored order outside the list shows empty and sorts by log number (sortKey's own rule).
  c.reportOrder = listValue(kReportOrderBinding);
  const std::string second = listValue(kSecondaryOrderVar);
  c.secondaryOrder = listed(secondaryOrders(), second) ? second : kNothing;
  const std::string type = listValue(kReportTypeVar);
  bool known = false;
  for (const ReportType& t : reportTypes()) known = known || t.name == type;
  c.reportType = known ? type : kDefaultReportType;
  return c;
}

std::string LogReportForm::workTablePath() const { return run_ ? run_->workTablePath() : std::string(); }

// Worked out at each call from the current type and destination, so the layout follows a change of
// either between outputs.
std::string LogReportForm::layoutName() { return layoutFor(choice().reportType, outputOf(prtwhere)); }

// Builds a new run from the current ranges and choices and returns a pointer the form still owns,
// valid until the next releaseResult(). Null means there is nothing to print, either after an
// error shown to the user or because no call matched.
report::ReportData* LogReportForm::selectResult() {
  releaseResult();
  try {
    run_ = std::make_unique<LogReportRun>(context().dataFolder, ranges(), choice());
  } catch (const std::exception& e) {
    run_.reset();
    formbase::messageBox(this, QString::fromStdString(e.what()), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return nullptr;
  }
  if (run_->empty()) {  // no call in range: nothing printed, no message
    run_.reset();
    return nullptr;
  }
  // rdmast() may be null, and the report then has logtemp alone. The cursors belong to run_, which
  // must therefore outlive data_.
  std::vector<xbase::Cursor*> children;
  if (run_->rdmast()) children.push_back(run_->rdmast());
  data_ = report::cursorData(run_->logtemp(), children);
  return data_.get();
}

// data_ goes first because it was built over cursors that run_ owns. Resetting an empty pointer
// does nothing, so calling this twice is allowed.
void LogReportForm::releaseResult() {
  data_.reset();
  run_.reset();  // deletes the run's work tables
}

std::unique_ptr<LogReportForm> openLogReport(const formbase::FormContext& context, QWidget* parent) {
  auto form = std::make_unique<LogReportForm>(context, parent);
  if (!form->load()) return nullptr;
  return form;
}

// set() is tried first, and a variable is declared only when set() reports failure. Variables not
// named in `values` are left alone.
void setRangeVariables(formbase::Variables& vars, const RangeValues& values) {
  for (const auto& [name, value] : values)
    if (!vars.set(name, value)) vars.declare(name, value);
}

// The values go in before the form is built and loaded; in the other order it would open on the
// ranges left from before.
std::unique_ptr<LogReportForm> launchLogReport(const formbase::FormContext& context, QWidget* parent,
                                               const RangeValues& values) {
  setRangeVariables(variablesOf(context), values);
  return openLogReport(context, parent);
}

}  // namespace reports
