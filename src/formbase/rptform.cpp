// The dialog base `rptform` (see rptform.h).
#include "formbase/rptform.h"
#include "formbase/window_size.h"

#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formbase/form_io.h"
#include "formbase/form_widgets.h"
#include "formbase/path_box.h"
#include "formbase/resizable.h"
#include "formbase/scroll_pane.h"
#include "formbase/status_line.h"
#include "formbase/core/variables.h"
#include "platform/report/report_runner.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace formbase {

namespace {

// This name ties the PDF box to the output: load() declares the variable with the proposed path
// and binds the box to it, runPdf() reads the path back, and the destructor releases it. Declaring
// and releasing both depend on `spec_.outputs.pdfBox`, so that flag must not change in between.
constexpr const char* kPdfVariable = "pdffilename";
constexpr int kPathWidth = 254;

// Strips blanks at both ends, not tabs. Text of nothing but blanks returns early, because substr()
// would throw when given npos as its start. For "  a b " the first non-blank is at 2 and the last
// at 4, so three characters are kept: "a b".
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// A letter is raised at the start and after a character that is neither letter nor digit, and
// lowered elsewhere: "ROAD_hist" gives "Road_Hist", "rd2hist" gives "Rd2hist". The unsigned cast
// is needed because the ctype functions are undefined for negative char values.
std::string properCase(const std::string& alias) {
  std::string out = alias;
  bool start = true;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
    start = !std::isalnum(u);
  }
  return out;
}

// The delegated constructor builds the core first; the declaration is stored afterwards, and the
// base declaration() hands this same `spec_` to load().
RptForm::RptForm(DialogSpec spec, FormContext context, QWidget* parent) : RptForm(std::move(context), parent) {
  spec_ = std::move(spec);
  named();
}

// Runs again from load(), because a dialog declared by its own class has no name or caption until
// declaration() was asked.
void RptForm::named() {
  setObjectName(QString::fromStdString(spec_.name));
  setWindowTitle(QString::fromStdString(spec_.caption));
}

// declaration() cannot be asked here: a virtual call during construction would not reach the
// derived class. The key handler is a lambda for the same reason in reverse: it calls keyPress()
// later, when an override takes effect.
RptForm::RptForm(FormContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
  core_ = std::make_unique<FormCore>(this, context_, [this](QKeyEvent* e) { return keyPress(e); });
  Resizable2 = core_->resizable();
}

RptForm::~RptForm() {
  // Taken before the core goes, since the core is the way to the variables. They are released
  // after it and so must outlive it.
  Variables* vars = &core_->variables();
  core_.reset();
  // A dialog whose load() never got as far as declaring has nothing to release; releasing anyway
  // could hit variables of the same names that belong to the caller.
  if (!loaded_) return;
  for (const auto& v : spec_.variables) vars->release(v.first);
  for (const auto& v : spec_.callerVariables) vars->release(v.first);
  if (spec_.outputs.pdfBox) vars->release(kPdfVariable);
}

// The folder is worked out at each call, so without a program folder the result follows the
// process's current directory. The file takes its name from `spec_.name`, which must be set by
// then.
std::string RptForm::proposedPdfPath() const {
  std::string folder = context_.programFolder.empty() ? QDir::currentPath().toStdString() : context_.programFolder;
  return report::outputFileIn(folder, spec_.name, ".pdf");
}

std::string RptForm::xlsPath() const {
  std::string folder = context_.programFolder.empty() ? QDir::currentPath().toStdString() : context_.programFolder;
  return report::outputFileIn(folder, spec_.name, ".xlsx");
}

// A repeated call returns at once, so boxes and buttons are not built twice. The order matters:
// the declaration comes first, then the variables, then the boxes bound to them, and loadAll()
// last, when there are values to show.
bool RptForm::load() {
  if (loaded_) return true;
  spec_ = declaration();
  named();
  loaded_ = true;
  Variables* vars = &core_->variables();
  for (const auto& v : spec_.variables) vars->declare(v.first, v.second);
  for (const auto& [name, fallback] : spec_.callerVariables) {
    auto held = vars->get(name);
    // A value the caller set stays, even an empty text; an absent or null one takes the default.
    if (!held || held->isNull()) vars->declare(name, fallback);
  }

  auto* box = new QVBoxLayout(this);
  Label1 = headingLabel(spec_.heading, this);
  box->addWidget(Label1);
  for (size_t i = 0; i < spec_.explanation.size(); ++i) {
    auto* line = new QLabel(QString::fromStdString(spec_.explanation[i]), this);
    // The heading is Label1, so the explanation line with index 0 becomes Label2.
    line->setObjectName(QStringLiteral("Label%1").arg(i + 2));
    box->addWidget(line);
  }

  // A copy, so that the PDF box added below does not enter the declaration that spec() shows.
  FieldTable fields = spec_.fields;
  if (spec_.outputs.pdfBox) {
    // Variables hold text in code page 1252, while paths are UTF-8 here; runPdf() converts back.
    vars->declare(kPdfVariable, xbase::Value::character(xbase::utf8ToCp1252(proposedPdfPath())));
    fields.push_back(FieldSpec(kPdfVariable, "PDF File:", text()).width(kPathWidth));
  }
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("Page1"));
  core_->fields().build(fields, 0, page, spec_.widgets);
  core_->fields().setEditable(true);
  core_->fields().loadAll();
  if (spec_.outputs.pdfBox)
    if (BoundControl* c = core_->fields().control(kPdfVariable)) pdfBox_ = qobject_cast<QLineEdit*>(c->widget());
  QWidget* pane = scrolling(page, this);
  box->addWidget(pane, 1);
  pane->setVisible(!fields.empty() || !spec_.widgets.empty());  // a dialog of buttons only shows no empty pane
  buildButtons();
  addStatusLine(this);
  return true;
}

void RptForm::buildButtons() {
  auto* row = new QHBoxLayout;
  // `row` is captured by reference, so swapping it with a group's inner layout makes the same
  // lambda fill the group; the second swap brings the outer row back. The choice text becomes
  // `prtwhere` when the button is pressed.
  auto add = [&](const char* name, const QString& caption, const std::string& choice) {
    QPushButton* b = rowButton(this, row, name, caption);
    connect(b, &QPushButton::clicked, this, [this, choice] { pressed(choice); });
    buttons_.emplace_back(choice, b);
  };
  const OutputChoices& o = spec_.outputs;
  if (o.printerScreenExit) {
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("OutputGroup"));
    auto* inner = new QHBoxLayout(group);
    // The group keeps the three together for the keyboard; drawn flat, so every button of the
    // row sits on one line with the style's spacing.
    group->setFlat(true);
    group->setStyleSheet(QStringLiteral("QGroupBox#OutputGroup { border: none; margin: 0; padding: 0; }"));
    inner->setContentsMargins(0, 0, 0, 0);
    std::swap(row, inner);
    add("cmdPrinter", tr("&Printer"), "Printer");
    add("cmdScreen", tr("&Screen"), "Screen");
    add("cmdExit", tr("E&xit"), "Exit");
    std::swap(row, inner);
    row->addWidget(group);
  }
  if (o.continueExit) {
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("ContinueGroup"));
    auto* inner = new QHBoxLayout(group);
    std::swap(row, inner);
    add("cmdContinue", QString::fromStdString(o.continueText), "Continue");
    add("cmdExit", QString::fromStdString(o.exitText), "Exit");
    std::swap(row, inner);
    row->addWidget(group);
  }
  if (o.createFile) add("cmdCreateFile", tr("&Create File"), "PDF");
  if (o.createXls) add("cmdCreateXls", tr("&Create XLS File"), "XLS");
  // Each button exists only if its output was chosen; findChild() gives null for the other and it
  // is passed over.
  for (const char* name : {"cmdCreateFile", "cmdCreateXls"})
    if (QPushButton* b = findChild<QPushButton*>(QString::fromLatin1(name))) {
      b->setToolTip(tr("Runs the Report"));
      b->setStatusTip(tr("Runs the Report"));
    }
  if (o.pdfBox) {
    QPushButton* b = rowButton(this, row, "cmdPdfFile", tr("&PDF File to be Created"));
    // A cancelled choice empties the box, so Create File asks for a name instead of writing
    // the proposed file.
    if (BoundControl* c = core_->fields().control(kPdfVariable))
      choosesInto(b, *c, saveFileChoice("PDF File to be Created", "PDF files (*.pdf)").fromBox().emptiedOnCancel(),
                  &choosePdfFile);
  }
  row->addStretch(1);
  // The cast relies on load() having given the dialog a QVBoxLayout before it calls
  // buildButtons().
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// Works after load() on a dialog with `continueExit`; otherwise there is no group and the result
// is null. The step is skipped when a box cannot be stored. It bypasses pressed(), so `prtwhere`
// keeps its old value.
QPushButton* RptForm::addContinueButton(const char* name, const QString& text, std::function<void()> step) {
  auto* group = findChild<QGroupBox*>(QStringLiteral("ContinueGroup"));
  auto* row = group ? qobject_cast<QHBoxLayout*>(group->layout()) : nullptr;
  if (!row) return nullptr;
  QPushButton* b = rowButton(group, row, name, text);
  connect(b, &QPushButton::clicked, this, [this, step = std::move(step)] {
    if (core_->fields().storeAll()) step();
  });
  return b;
}

void RptForm::done(int result) {
  if (!closed_) {
    // Set before closing() runs, so a done() called from within closing() does not start it a
    // second time.
    closed_ = true;
    closing();
  }
  QDialog::done(result);
}

// Gives the first button with that choice, or null when the dialog does not offer it.
QPushButton* RptForm::outputButton(const std::string& choice) const {
  for (const auto& [c, b] : buttons_)
    if (c == choice) return b;
  return nullptr;
}

// `prtwhere` must be set before outputStep(), which branches on it. Exit closes the dialog as
// rejected and XLS as accepted, whatever came of the output; after the other choices this method
// leaves it open.
void RptForm::pressed(const std::string& choice) {
  prtwhere = choice;
  outputStep();
  if (choice == "Exit") done(QDialog::Rejected);
  else if (choice == "XLS") done(QDialog::Accepted);
}

void RptForm::outputStep() {
  lastMessage_.clear();
  if (prtwhere == "Exit") return;
  // The selection reads the variables, so the boxes are stored first; a box that refuses its value
  // ends the step before any data is selected.
  if (!core_->fields().storeAll()) return;
  if (prtwhere == "Continue") {
    continueStep();
    return;
  }
  // However the output ends, the data goes back to the dialog afterwards.
  struct Release {
    RptForm* form;
    ~Release() {
      // Both pointers are cleared before releaseResult(), which may delete what they point to.
      form->data_ = nullptr;
      form->resultData_ = nullptr;
      form->releaseResult();
    }
  } release{this};
  // The guard is already in place, so releaseResult() also runs when no data was found. Exit and
  // Continue returned earlier and do not reach it.
  if (!selectAny()) return;
  if (prtwhere == "Printer") {
    report(static_cast<int>(report::ReportOutput::Printer), {});
  } else if (prtwhere == "Screen") {
    report(static_cast<int>(report::ReportOutput::Screen), {});
  } else if (prtwhere == "PDF") {
    ReportFileName = layoutName();
    if (labelLayout()) MakeLPDF();
    else MakePDF();
  } else if (prtwhere == "XLS") {
    // MakeXls() takes alias and layout from `reportToXls`, so both are filled here first. Data
    // that is no cursor has no alias of its own and goes by resultAlias().
    reportToXls.alias = properCase(data_ ? data_->alias() : resultAlias());
    reportToXls.layout = layoutName();
    MakeXls();
  }
}

// At most one of the two pointers is set afterwards, since selectResult() is asked only when there
// is no cursor; report() picks its source by that.
bool RptForm::selectAny() {
  resultData_ = nullptr;
  data_ = selectData();
  if (!data_) resultData_ = selectResult();
  return data_ || resultData_;
}

void RptForm::MakePDF() { runPdf(false); }
void RptForm::MakeLPDF() { runPdf(true); }

void RptForm::runPdf(bool) {
  // The report engine tells a label layout from a report layout by the layout file itself.
  if (BoundControl* c = core_->fields().control(kPdfVariable)) c->store();
  auto v = core_->variables().get(kPdfVariable);
  // An absent variable counts as an empty path, and a box of blanks is trimmed to one.
  std::string path = trimmed(v ? xbase::cp1252ToUtf8(v->text) : std::string());
  if (!report::validPdfTarget(path)) {
    lastMessage_ = QString::fromUtf8(report::kInvalidPdfName);
    formbase::FormIo(this).message(lastMessage_, QStringLiteral(" "), app_core::Icon::Information);
    if (pdfBox_) pdfBox_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // From outputStep() the data is already selected. A direct call of MakePDF() or MakeLPDF()
  // selects it here, and must have set `ReportFileName` itself.
  if (!data_ && !resultData_ && !selectAny()) return;
  report(static_cast<int>(report::ReportOutput::Pdf), path);
}

void RptForm::MakeXls() {
  if (!data_ && !resultData_ && !selectAny()) return;
  std::error_code ec;
  // With the error code given, a folder that cannot be created throws nothing and the run goes on.
  std::filesystem::create_directories(std::filesystem::path(xlsPath()).parent_path(), ec);
  report(static_cast<int>(report::ReportOutput::Xlsx), xlsPath());
}

// Needs `data_` or `resultData_` set, because the second is dereferenced when the first is null.
// The spreadsheet and PDF layouts come from the public members their callers fill; printer and
// screen ask layoutName().
bool RptForm::report(int output, const std::string& file) {
  report::ReportRequest req;
  req.output = static_cast<report::ReportOutput>(output);
  req.layout = req.output == report::ReportOutput::Xlsx ? reportToXls.layout
               : req.output == report::ReportOutput::Pdf ? ReportFileName
                                                         : layoutName();
  req.filePath = file;
  req.creator = context_.company;
  req.parent = this;
  req.sheetName = reportToXls.alias;
  req.variables = reportVariables();
  report::ReportResult r = data_ ? report::runReport(req, *data_) : report::runReport(req, *resultData_);
  // A cancelled run is no failure and raises no error message.
  if (!r.ok && !r.cancelled) {
    lastMessage_ = r.message;
    formbase::FormIo(this).message(r.message, QStringLiteral(" "), app_core::Icon::Exclamation);
  } else if (!r.notice.isEmpty()) {
    lastMessage_ = r.notice;  // written, but nobody would see it: say where it is
    formbase::FormIo(this).message(r.notice, QStringLiteral(" "), app_core::Icon::Information);
  }
  return r.ok;
}

void RptForm::dispatchPopup(const std::string& binding, PopupKey) {
  if (spec_.dispatcher.empty())
    formbase::FormIo(this).show(QStringLiteral("Popup selection is not available for this field"));
  else
    core_->runDispatcher(spec_.dispatcher, binding);
}

// True tells the core the key was used. `key` has no value until popupKeyOf() succeeds, so it must
// not be read before that.
bool RptForm::keyPress(QKeyEvent* e) {
  if (!spec_.popups) return false;
  PopupKey key;
  if (!popupKeyOf(*e, key)) return false;
  popupKey(key);
  return true;
}

// The lambda goes through the virtual dispatchPopup(), so a dialog can replace the selection. When
// the core reports success, the boxes are loaded again to show values the pop-up stored.
void RptForm::popupKey(PopupKey key) {
  if (core_->popup(key, spec_.textBoxTest, [this](const std::string& b, PopupKey k) { dispatchPopup(b, k); }))
    core_->fields().loadAll();
}

void RptForm::resizeHandling() { Resizable2->AdjustControls(); }

void RptForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  resizeHandling();
}

void RptForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!spec_.maximizeButton) withoutMaximizeButton(this);
  // The maximized-windows marker is for forms: a small dialog stretched over the screen only
  // spreads its few boxes apart, so the core's first-show step (which applies it) is not run here.
}

void RptForm::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Other changes, such as a new window title, arrive here too and stop at this line.
  if (e->type() != QEvent::ActivationChange) return;
  core_->activationChanged(spec_.normalOnActivate);
  // Qt sends the same event when the window loses activation, so the check keeps the hook to the
  // gain.
  if (isActiveWindow()) runHook(spec_.activated);
}

}  // namespace formbase
