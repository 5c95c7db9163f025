// The dialog base: the PDF file box and its check, the PDF and spreadsheet outputs, Exit, the
// variables a dialog declares, and the pop-up keys without the entry forms' gate.
#include <filesystem>
#include <fstream>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "support/print_server_support.h"
#include "support/report_test_support.h"
#include "formbase/rptform.h"
#include "formbase/core/variables.h"
#include "platform/report/output_hooks.h"
#include "platform/report/report_runner.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

using fbtest::MessageLog;
using fbtest::RoadsFolder;

namespace {

// Both expressions name fields of the cursor that selectData returns. A letter page with half-inch
// margins leaves 10 inches of height, or 720pt, so at most 48 detail rows of 15pt fit on one page;
// a longer selection runs onto a second.
const char* const kLayout =
    "layout report\n"
    "title \"Road List\"\n"
    "page size=letter orientation=portrait margins=0.5in\n"
    "band detail height=15pt\n"
    "  field x=0 y=0 w=1in h=15pt expr=\"route\" heading=\"Route\"\n"
    "  field x=1in y=0 w=3in h=15pt expr=\"roadname\" heading=\"Road Name\"\n"
    "end\n";

// A road report selection over its own open of `roads`.
class RoadReport : public formbase::RptForm {
 public:
  // The base is built from spec() before folder_ is bound, which works because spec() is static
  // and touches no member. The dialog keeps a reference to the folder, so the RoadsFolder has to
  // outlive it; the tests declare f ahead of d for that reason.
  RoadReport(const RoadsFolder& f, formbase::FormContext c) : RptForm(spec(), std::move(c)), folder_(f) {}
  std::vector<std::string> popups;
  // Counts the calls of selectData, so a test can tell whether a button ran the selection at all.
  int selections = 0;

  static formbase::DialogSpec spec() {
    formbase::DialogSpec s;
    s.name = "rptroads";
    s.caption = "Road Report";
    s.heading = "Print Where?";
    // Seven blanks, the same length as the box's width(7), so a shorter entry is held padded to
    // seven characters.
    s.variables = {{"mroute5", xbase::Value::character("       ")}};
    s.fields = {formbase::FieldSpec("mroute5", "From Route:", formbase::upper()).width(7)};
    s.outputs.createFile = true;
    s.outputs.createXls = true;
    s.outputs.pdfBox = true;
    return s;
  }

 protected:
  // Runs again for each output of the same dialog, so it must stand being called twice. The filter
  // is set anew on each call and looks at the township alone: what is typed in From Route does not
  // narrow the records. The cursor returned belongs to the dialog's session.
  xbase::Cursor* selectData() override {
    ++selections;
    // A second output from the same dialog finds the table open under this alias and reuses it.
    if (!session()->has("roads")) session()->open(folder_.path("roads.dbf"), "roads");
    xbase::Cursor& c = session()->cursor("roads");
    c.setFilter(xbase::Predicate::compare("twp", xbase::CompareOp::Eq, xbase::Value::character("DEF")));
    return &c;
  }
  std::string layoutName() override { return folder_.path("roadlist.layout"); }
  // Records the binding in place of opening a lookup, so a test can check which box the key was
  // pressed in.
  void dispatchPopup(const std::string& binding, formbase::PopupKey) override { popups.push_back(binding); }

 private:
  const RoadsFolder& folder_;
};

// Data and program files share the one test folder. The company name set here is what the PDF test
// later looks for in the document's properties.
formbase::FormContext contextIn(const RoadsFolder& f) {
  formbase::FormContext c;
  c.dataFolder = f.dir;
  c.programFolder = f.dir;
  c.company = "Test County Road Office";
  return c;
}

// The layout has to be on disk before an output asks for layoutName(). The temporary stream closes
// at the end of its statement, so the text is flushed before the dialog exists. EXPECT is used
// because the ASSERT macros cannot return from a function with a result; a failed load is reported
// and the test carries on.
std::unique_ptr<RoadReport> openDialog(const RoadsFolder& f) {
  std::ofstream(f.path("roadlist.layout")) << kLayout;
  auto d = std::make_unique<RoadReport>(f, contextIn(f));
  EXPECT_TRUE(d->load());
  d->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
  return d;
}

}  // namespace

TEST(RptForm, ThePdfBoxProposesTheDialogsNameInPdffilesAndTheVariablesLiveWithTheDialog) {
  RoadsFolder f;
  {
    // The inner block destroys the dialog at its closing brace, which the two checks after it
    // depend on.
    auto d = openDialog(f);
    EXPECT_EQ(d->Label1->text(), "Print Where?");
    ASSERT_NE(d->pdfFileBox(), nullptr);
    EXPECT_EQ(d->pdfFileBox()->objectName(), "PDFFILENAME1");
    EXPECT_EQ(d->pdfFileBox()->text().toStdString(), f.dir + "pdffiles/rptroads.pdf");
    EXPECT_TRUE(formbase::Variables::global().has("pdffilename"));
    EXPECT_TRUE(formbase::Variables::global().has("mroute5"));
    for (const char* name : {"cmdPrinter", "cmdScreen", "cmdExit", "cmdCreateFile", "cmdCreateXls", "cmdPdfFile"})
      EXPECT_NE(d->findChild<QPushButton*>(name), nullptr) << name;
    EXPECT_EQ(d->findChild<QPushButton*>("cmdExit")->text(), "E&xit");
  }
  EXPECT_FALSE(formbase::Variables::global().has("pdffilename"));  // released on unload
  EXPECT_FALSE(formbase::Variables::global().has("mroute5"));
}

// The proposed file's folder exists, so only the emptied box stops Create File from writing it.
TEST(RptForm, APdfChoiceTakesThePathChosenAndACancelledOneEmptiesTheBox) {
  RoadsFolder f;
  MessageLog log;
  std::filesystem::create_directories(f.dir + "pdffiles");
  auto d = openDialog(f);
  QString offered;
  // Stands in for the file chooser: it is handed the box's present text, and the path it returns
  // becomes the new text.
  d->choosePdfFile = [&](const QString& current) {
    offered = current;
    return QString::fromStdString(f.dir + "pdffiles/chosen.pdf");
  };
  d->findChild<QPushButton*>("cmdPdfFile")->click();
  EXPECT_EQ(offered.toStdString(), f.dir + "pdffiles/rptroads.pdf");
  EXPECT_EQ(d->pdfFileBox()->text().toStdString(), f.dir + "pdffiles/chosen.pdf");

  // An empty string is how the chooser reports a cancel. It clears the box and the variable behind
  // it, so the path chosen a moment ago is not kept.
  d->choosePdfFile = [](const QString&) { return QString(); };
  d->findChild<QPushButton*>("cmdPdfFile")->click();
  EXPECT_EQ(d->pdfFileBox()->text(), "");
  EXPECT_EQ(xbase::rtrim(formbase::Variables::global().get("pdffilename")->text), "");
  d->outputButton("PDF")->click();
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0].text, "Please Enter a Valid Name of the PDF to Create");
  EXPECT_FALSE(std::filesystem::exists(f.dir + "pdffiles/rptroads.pdf"));
  EXPECT_FALSE(std::filesystem::exists(f.dir + "pdffiles/chosen.pdf"));
}

TEST(RptForm, CreateFileWithoutAValidPdfNameSaysSoAndWritesNothing) {
  RoadsFolder f;
  MessageLog log;
  auto d = openDialog(f);
  const std::string missingFolder = f.dir + "nofolder/out.pdf";
  // Four names that must be refused: empty, blanks alone, a file in a folder that does not exist,
  // and a folder in place of a file.
  for (const std::string& typed : {std::string(), std::string("   "), missingFolder, f.dir}) {
    // Cleared in each round so that the count of one below means one message for this name, not a
    // running total.
    log.seen.clear();
    d->pdfFileBox()->setText(QString::fromStdString(typed));
    d->outputButton("PDF")->click();
    // The choice is recorded even though the name check then stops the output.
    EXPECT_EQ(d->prtwhere, "PDF");
    ASSERT_EQ(log.seen.size(), 1u) << "[" << typed << "]";
    EXPECT_EQ(log.seen[0].text, "Please Enter a Valid Name of the PDF to Create");
    EXPECT_EQ(log.seen[0].icon, formbase::MessageIcon::Information);
    EXPECT_EQ(log.seen[0].title, " ");
    EXPECT_EQ(QApplication::focusWidget(), d->pdfFileBox());
  }
  // A refused name leaves no folder behind, neither the one typed nor the proposed pdffiles.
  EXPECT_FALSE(std::filesystem::exists(f.dir + "nofolder"));
  EXPECT_FALSE(std::filesystem::exists(f.dir + "pdffiles"));

  // A valid name: the selection's records in a PDF whose creator is the owner.
  std::filesystem::create_directories(f.dir + "pdffiles");
  log.seen.clear();
  d->pdfFileBox()->setText(QString::fromStdString(f.dir + "pdffiles/rptroads.pdf"));
  d->outputButton("PDF")->click();
  EXPECT_TRUE(log.seen.empty()) << (log.last() ? log.last()->text.toStdString() : "");
  EXPECT_EQ(d->ReportFileName, f.path("roadlist.layout"));
  ASSERT_TRUE(std::filesystem::exists(f.dir + "pdffiles/rptroads.pdf"));
  std::string info = fbtest::python("import subprocess\nprint(subprocess.run(['pdfinfo', '" + f.dir +
                                    "pdffiles/rptroads.pdf'], capture_output=True, text=True).stdout)");
  EXPECT_NE(info.find("Test County Road Office"), std::string::npos) << info;
  EXPECT_NE(info.find("Pdf Output"), std::string::npos) << info;
  EXPECT_TRUE(d->isVisible());  // the PDF output keeps the dialog open
}

TEST(RptForm, CreateXlsWritesTheDialogsNameIntoPdffilesAndCloses) {
  RoadsFolder f;
  MessageLog log;
  auto d = openDialog(f);
  d->outputButton("XLS")->click();
  EXPECT_TRUE(log.seen.empty()) << (log.last() ? log.last()->text.toStdString() : "");
  EXPECT_EQ(d->prtwhere, "XLS");
  EXPECT_EQ(d->reportToXls.alias, "Roads");
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The test does not create pdffiles beforehand, so finding the workbook there shows that the
  // spreadsheet output makes the folder itself.
  const std::string xlsx = f.dir + "pdffiles/rptroads.xlsx";
  ASSERT_TRUE(std::filesystem::exists(xlsx));
  std::string out = fbtest::python("import openpyxl\nwb = openpyxl.load_workbook('" + xlsx +
                                   "')\nws = wb.active\nprint(ws.title, ws.max_row - 1)\n");
  // Every road of township DEF, the heading row aside.
  auto c = xbase::Cursor::open(f.path("roads.dbf"), "count");
  // The expected count is taken from the table through a separate cursor, so it follows the test
  // data; with 60 such roads the script would have to print "Roads 60".
  int def = 0;
  for (bool ok = c->first(); ok && !c->eof(); ok = c->skip(1))
    if (xbase::textEquals(c->text("twp").bytes, "DEF")) ++def;
  EXPECT_EQ(out, "Roads " + std::to_string(def) + "\n");
}

TEST(RptForm, ExitClosesWithoutOutputAndPopupKeysHaveNoViewModeGate) {
  RoadsFolder f;
  MessageLog log;
  auto d = openDialog(f);
  // A box's object name is its variable in capitals with a 1 added: mroute5 gives MROUTE51.
  QWidget* from = d->findChild<QWidget*>("MROUTE51");
  ASSERT_NE(from, nullptr);
  from->setFocus();
  QTest::keyClicks(from, "ab");
  // F10 is pressed while the box still has the focus, so the typed text has not been stored by
  // leaving the field.
  QTest::keyClick(from, Qt::Key_F10);
  fbtest::pump(30);
  ASSERT_EQ(d->popups.size(), 1u);
  EXPECT_EQ(d->popups[0], "mroute5");
  EXPECT_EQ(formbase::Variables::global().get("mroute5")->text, "AB     ");  // stored before the lookup

  d->outputButton("Exit")->click();
  EXPECT_EQ(d->prtwhere, "Exit");
  // Exit closes the dialog without running the selection.
  EXPECT_EQ(d->selections, 0);
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_FALSE(std::filesystem::exists(f.dir + "pdffiles"));
}

// Printer through a print queue of the test's own: the selection's records arrive as one job, and
// what the print system says comes to the clerk as the form's message.
TEST(RptForm, PrinterSendsTheSelectionToTheQueueAndSaysWhyWhenItCannot) {
  report::testing::PrintServer server;
  ASSERT_TRUE(server.ok()) << server.why();
  ASSERT_TRUE(server.addQueue("officepdf"));
  RoadsFolder f;
  MessageLog log;
  auto d = openDialog(f);
  // Stays installed for both Printer clicks below and is removed after the second.
  report::hooks::setPrintDialogHook([](QPrinter&, QWidget*) { return true; });  // Print pressed
  d->outputButton("Printer")->click();
  ASSERT_EQ(server.jobFiles().size(), 1u) << server.log();
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  // Every page of the selection: as many as its PDF has.
  report::hooks::setOpenFileHook([](const QString&) {});
  // The same selection goes to a PDF to give a page count to compare with. The empty open-file
  // hook keeps a viewer from being started on it.
  d->pdfFileBox()->setText(QString::fromStdString(f.path("same.pdf")));
  d->outputButton("PDF")->click();
  report::hooks::setOpenFileHook({});
  const int pages = report::testing::pdfPages(f.path("same.pdf"));
  // With a single page the comparison below could not tell a complete job from one that stopped
  // after its first page.
  EXPECT_GE(pages, 2);
  EXPECT_EQ(report::testing::pdfPages(server.jobFiles()[0]), pages);

  // From here the queue refuses new jobs, so the next click reaches the print system and fails
  // there.
  ASSERT_TRUE(server.run({"cupsreject", "officepdf"}));
  d->outputButton("Printer")->click();
  report::hooks::setPrintDialogHook({});
  const std::string said = d->lastOutputMessage().toStdString();
  // Finding the text at position 0 makes this a test of how the message starts; more may follow
  // it.
  EXPECT_EQ(said.rfind("The printer \"officepdf\" is not accepting jobs: the report was not printed.", 0), 0u) << said;
  EXPECT_TRUE(log.saw("is not accepting jobs"));
  // Still the one job from the first click.
  EXPECT_EQ(server.jobFiles().size(), 1u);
  EXPECT_TRUE(d->isVisible());
}

TEST(RptForm, PrinterAndScreenRunTheSelectionThroughThePrinterDialogAndThePreview) {
  RoadsFolder f;
  MessageLog log;
  auto d = openDialog(f);
  int printDialogs = 0, previews = 0;
  // The hooks outlast the dialog and capture this test's counters by reference, so both are reset
  // below before the counters go out of scope.
  report::hooks::setPrintDialogHook([&](QPrinter&, QWidget*) {
    ++printDialogs;
    return false;  // the user closes the printer dialog: nothing printed, nothing to report
  });
  report::hooks::setPreviewHook([&](QPrintPreviewDialog&) { ++previews; });
  d->outputButton("Printer")->click();
  EXPECT_EQ(d->prtwhere, "Printer");
  d->outputButton("Screen")->click();
  EXPECT_EQ(d->prtwhere, "Screen");
  report::hooks::setPrintDialogHook({});
  report::hooks::setPreviewHook({});
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(previews, 1);
  // One run for each button: the records are selected for Printer too, although its dialog was
  // cancelled.
  EXPECT_EQ(d->selections, 2);
  EXPECT_TRUE(log.seen.empty()) << (log.last() ? log.last()->text.toStdString() : "");
  EXPECT_TRUE(d->isVisible());
}
