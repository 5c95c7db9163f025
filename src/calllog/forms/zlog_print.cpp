// The log entry form's page-1 shortcut menu (`gridpop1`): a work order of the current call to
// the printer, the screen or the form's fixed PDF target, and Create Duplicate Record.
#include <QMenu>

#include "calllog/forms/prtopt_dialog.h"
#include "calllog/forms/zlog_form.h"
#include "calllog/zlog_record.h"
#include "formbase/record_bar.h"
#include "formbase/core/registry.h"
#include "formbase/core/variables.h"
#include "platform/report/report_runner.h"
#include "reports/log_ranges.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

struct WorkOrder {
  const char* prompt;
  const char* layout;     // printer and screen
  const char* pdfLayout;
};
const WorkOrder kEntries[] = {{"Print this Work ORDER(1)", "zlog", "zlogpdf"},
                              {"Print this Work ORDER(2)", "zlog2", "zlog2"},
                              {"Print BLANK Work Order", "zlog3", "zlog3"}};

}  // namespace

void ZlogForm::showPageMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName("gridpop1");
  int n = 0;
  for (const WorkOrder& w : kEntries) menu.addAction(w.prompt)->setData(++n);
  menu.addAction("Print Reports")->setData(4);
  menu.addAction("Create Duplicate Record")->setData(5);
  if (QAction* chosen = menu.exec(at)) gridpop1(chosen->data().toInt());
}

void ZlogForm::gridpop1(int entry) {
  if (entry >= 1 && entry <= 3) printWorkOrder(entry);
  else if (entry == 4) prtlog();
  else if (entry == 5) duplicateRecord();
}

void ZlogForm::printWorkOrder(int entry) {
  const WorkOrder& w = kEntries[entry - 1];
  const std::string where = choosePrintWhere ? choosePrintWhere() : askPrintWhere(this);
  if (where == "Exit") return;
  if (where != "Printer" && where != "Screen") {
    makepdf(w.pdfLayout);
    return;
  }
  fields().storeAll();
  report::ReportRequest r;
  r.layout = w.layout;
  r.output = where == "Printer" ? report::ReportOutput::Printer : report::ReportOutput::Screen;
  r.parent = this;
  r.showProgress = false;
  auto data = report::currentRecordData(*mainTable());
  const report::ReportResult done = report::runReport(r, *data);
  if (!done.ok && !done.cancelled) io().message(done.message.toStdString(), " ", app_core::Icon::Exclamation);
  else if (!done.notice.isEmpty()) io().message(done.notice.toStdString(), " ", app_core::Icon::Information);  // a paused printer
}

void ZlogForm::makepdf(const std::string& layout) {
  if (!report::validPdfTarget(pdfTarget_)) {
    io().message(report::kInvalidPdfName, " ", app_core::Icon::Information);
    return;
  }
  fields().storeAll();
  report::ReportRequest r;
  r.layout = layout;
  r.output = report::ReportOutput::Pdf;
  r.filePath = pdfTarget_;
  r.creator = context().company;
  r.parent = this;
  r.showProgress = false;
  auto data = report::currentRecordData(*mainTable());
  const report::ReportResult done = report::runReport(r, *data);
  if (!done.ok && !done.cancelled) io().message(done.message.toStdString(), " ", app_core::Icon::Exclamation);
  // Written, but no program could show it: the clerk is told where it is.
  else if (done.ok && !done.notice.isEmpty()) io().message(done.notice.toStdString(), " ", app_core::Icon::Information);
}

void ZlogForm::prtlog() {
  // A call being edited is saved first, its constituent updated; a refused save opens nothing.
  if (editing() && !save()) return;
  const formbase::Opener* open = context().registry ? context().registry->find(reports::kPresetLogReportAction) : nullptr;
  xbase::Cursor* zlog = mainTable();
  if (!open || !zlog) {
    io().show("Feature not available.");
    return;
  }
  const uint32_t headrec = zlog->recno();
  const bool onCall = !zlog->eof();
  auto field = [&](const char* name) { return onCall ? zlog->text(name).bytes : std::string(); };
  for (const auto& [name, value] : reports::printReportsRanges(field("cname"), field("lname"), field("phone"), field("phone2")))
    variables().declare(name, value);
  formbase::LaunchContext c;
  c.form = context();
  c.form.session = nullptr;  // the selection reads the log in a session of its own
  c.form.io = &io();
  c.parent = this;
  (*open)(c);
  if (headrec >= 1 && headrec <= zlog->recordCount()) zlog->gotoRecord(headrec);
  bar()->ButtonRefresh();
  bar()->NavRefresh();
  refreshForm();
}

void ZlogForm::duplicateRecord() {
  xbase::Cursor* zlog = mainTable();
  if (!zlog || zlog->eof()) return;
  fields().storeAll();
  // Refused with a message when the counter gives no number: a copy under its source's number
  // would repeat it.
  if (!duplicateLogRecord(*zlog, context().dataFolder, io())) return;
  const formbase::Mode was = mode();
  if (bar()->UpdateRows()) enter(was);
  else refreshForm();
}

}  // namespace calllog
