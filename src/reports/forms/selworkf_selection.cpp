// The work-order status report selection `selworkf` (see selworkf_selection.h).
#include "reports/forms/selworkf_selection.h"

#include <QString>

#include "formbase/form_messages.h"
#include "platform/report/report_runner.h"
#include "xbase/error.h"

namespace reports {

namespace {

formbase::DialogSpec statusDialog() {
  // F5 in the work-order boxes opens the log's work-order picker.
  formbase::DialogSpec d = formbase::reportDialog(kStatusReportName, "Work Order Status Report Selection-Callward", true, "kbrfpop");
  d.textBoxTest = false;  // a list or the PDF box passes its binding too
  return d;
}

formbase::Range orders() {
  return formbase::range("Work Order Number", "wonumber", "bproject", "eproject").text(16);
}
formbase::Range dates() {
  return formbase::range("Transaction Date", "date", "bstdate", "estdate")
      .date()
      .defaults(xbase::Value::ofDate({}), xbase::Value::ofDate(xbase::Date::fromYmd(9999, 12, 31)));
}

formbase::SelectionSpec statusSelection() {
  formbase::SelectionSpec s;
  // The form's data environment; the gathering reads the data folder itself.
  s.source = "zlog";
  for (const char* alias : {"rdmast", "moptab", "town"}) s.tables.push_back({.alias = alias});
  s.ranges = {orders(), dates()};
  s.typeVar = kStatusTypeVar;
  s.typeLabel = "Report Type";
  s.types = statusTypes();
  s.defaultType = kDefaultStatusType;
  return s;
}

}  // namespace

SelworkfSelection::SelworkfSelection(formbase::FormContext context, QWidget* parent)
    : formbase::SelectionForm(statusDialog(), statusSelection(), std::move(context), parent) {}

SelworkfSelection::~SelworkfSelection() { releaseResult(); }

StatusRanges SelworkfSelection::ranges() const {
  StatusRanges r;
  auto [fromOrder, toOrder] = orders().bounds(vars());  // in capitals, 16 wide
  r.fromOrder = fromOrder.text;
  r.toOrder = toOrder.text;
  auto [fromDate, toDate] = dates().bounds(vars());
  r.fromDate = fromDate.date;
  r.toDate = toDate.date;
  return r;
}

report::ReportData* SelworkfSelection::selectResult() {
  releaseResult();  // every output gathers afresh
  StatusSettings settings;
  if (context().setting) {  // opened with the run's settings
    settings.matp = xbase::rtrim(context().settingText("cfmatp"));
    settings.eqpp = xbase::rtrim(context().settingText("cfeqpp"));
  }
  try {
    table_ = std::make_unique<StatusTable>(context().dataFolder, ranges(), settings, &io_);
  } catch (const std::exception& e) {
    table_.reset();
    formbase::messageBox(this, formbase::engineErrorText(e), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return nullptr;
  }
  // No row still prints the report, empty, without a message.
  data_ = report::cursorData(table_->begfile());
  return data_.get();
}

void SelworkfSelection::releaseResult() {
  data_.reset();
  table_.reset();  // deletes the report table
}

std::unique_ptr<SelworkfSelection> openStatusReport(const formbase::FormContext& context, QWidget* parent) {
  auto form = std::make_unique<SelworkfSelection>(context, parent);
  if (!form->load()) return nullptr;
  return form;
}

}  // namespace reports
