// The work-order status report selection `selworkf`: its defaults, every output gathering the
// status table afresh with its passing notices and deleting it afterwards, and F5 without the
// text-box test.
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/table_helpers.h"
#include "support/form_test_support.h"
#include "platform/report/output_hooks.h"
#include "support/report_test_support.h"
#include "reports/forms/selworkf_selection.h"
#include "reports/scoped_work_table.h"
#include "selection_folders.h"
#include "support/temp_folder.h"

using rftest::Names;
using rftest::vars;
using th::S;

namespace {

// The base class is built before this body runs, so the data folder is already there when the
// tables are written into it. The three lookup tables are created without rows: they have to
// exist, but the selection's result does not depend on their contents.
struct StatusFolder : rftest::SelectionFolders {
  StatusFolder() : SelectionFolders("selworkf") {
    // The single call gives the report one row, and its last name YOUNG is the text searched for
    // in the printed PDF.
    th::makeCatalogueTable(data.str(), "zlog",
                           {{{{"logno", S("1")}, {"wonumber", S("W1")}, {"lname", S("YOUNG")}, {"date", rftest::D(2024, 3, 1)}}}});
    for (const char* t : {"rdmast", "moptab", "town"}) th::makeCatalogueTable(data.str(), t, {});
  }
};

// Kept outside the test because countGatherings is a plain function and can capture nothing. A
// test has to zero it before counting.
int gatherings = 0;
void countGatherings(const char* step) {
  // The step is turned into a std::string first, since == between two char pointers would compare
  // addresses.
  if (std::string(step) == "gather") ++gatherings;
}

}  // namespace

TEST(StatusReportForm, EachPrinterPressGathersAfreshAndLeavesNoWorkTable) {
  StatusFolder f;
  testsupport::TempFolder out{"selworkf-out"};
  fbtest::MessageLog log;
  auto form = reports::openStatusReport(f.context());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "WORPTS");
  EXPECT_EQ(form->windowTitle(), "Work Order Status Report Selection-Callward");
  EXPECT_EQ(form->pdfFileBox()->text().toStdString(), f.program.str() + "pdffiles/WORPTS.pdf");
  // Opening the form has already put its defaults into the shared variables, so they can be read
  // here before any button is pressed.
  EXPECT_EQ(vars().get("eproject")->text, std::string(16, 'Z'));
  EXPECT_EQ(vars().get("estdate")->date, xbase::Date::fromYmd(9999, 12, 31));
  EXPECT_EQ(vars().get("rpt_type2")->text, "Work Order Status Condensed Detail");

  std::vector<Names> whilePrinting;
  const std::string printed = out.file("printer.pdf");
  // Takes the place of the print dialog: it notes the work files that exist at that moment, turns
  // the printer to a PDF file and returns true as an accepted dialog would. It captures locals by
  // reference, so it must be taken out before the test returns.
  report::hooks::setPrintDialogHook([&](QPrinter& p, QWidget*) {
    whilePrinting.push_back(f.workFiles());
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(printed));
    return true;
  });
  // Zeroed only once the form is open, so the total of 2 comes from the two presses alone.
  gatherings = 0;
  reports::setRunStepHookForTests(countGatherings);
  for (int press = 0; press < 2; ++press) {
    // Without this the file of the first press would satisfy the existence check of the second.
    std::filesystem::remove(printed);
    form->outputButton("Printer")->click();
    EXPECT_TRUE(std::filesystem::exists(printed)) << press;
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(f.workFiles().empty()) << f.workFiles().front();
  }
  // Both hooks are cleared before the next ASSERT, which could leave the test early and hand them
  // on to later tests.
  reports::setRunStepHookForTests(nullptr);
  report::hooks::setPrintDialogHook({});
  EXPECT_EQ(gatherings, 2);
  ASSERT_EQ(whilePrinting.size(), 2u);
  EXPECT_FALSE(whilePrinting[0].empty()) << "the report table lies in the data folder while it prints";
  EXPECT_NE(whilePrinting[0], whilePrinting[1]) << "a new table for each output";
  EXPECT_NE(report::testing::pdfText(printed).find("YOUNG"), std::string::npos);
  // The steps' notices pass in the message window; nothing else is said.
  Names said;
  // The suffix puts the message kind into the compared text, so the comparison below fails on a
  // wrong kind as well as on wrong words.
  for (const auto& m : log.seen) said.push_back(m.text.toStdString() + (m.kind == formbase::MessageKind::Transient ? "" : " (not transient)"));
  EXPECT_EQ(said, (Names{"Select Work Orders", "Select Work Orders"}));
}

TEST(StatusReportForm, F5OnTheListPassesItsBindingWithoutTheTextBoxTest) {
  StatusFolder f;
  fbtest::MessageLog log;
  auto form = reports::openStatusReport(f.context());
  ASSERT_TRUE(form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->activateWindow();
  QWidget* list = form->fields().control(reports::kStatusTypeVar)->widget();
  list->setFocus();
  // Focus arrives through the event loop, so the key is sent only after the list has it.
  fbtest::pumpUntil([&] { return list->hasFocus(); });
  QTest::keyClick(list, Qt::Key_F5);
  EXPECT_FALSE(log.saw("Place cursor in textbox first"));
  EXPECT_TRUE(log.saw("Popup selection is not available for this field"));
}
