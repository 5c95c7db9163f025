// The log label selection `selzlog2`: its label orders of several keys, a type outside the list
// printing three across, and a run that matches no call: the output still runs, prints no
// label, says nothing, and the form stays open; nothing is written to the data folder.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/table_helpers.h"
#include "support/form_test_support.h"
#include "support/report_test_support.h"
#include "reports/forms/selzlog2_selection.h"
#include "selection_folders.h"
#include "support/temp_folder.h"

using rftest::D;
using rftest::Names;
using rftest::vars;
using th::S;

namespace {

// Four callers whose log numbers, names, priorities and dates each give another order.
struct LabelFolder : rftest::SelectionFolders {
  // The rows are stored in name order and carry no company, so sorting by company falls through to
  // the name. By priority, HIGH comes before LOW as text and the date settles ties: CEDAR (1
  // January) before BIRCH (1 February), then DOGWOOD (15 January) before ALDER (1 March). A
  // changed row changes the orders expected below.
  LabelFolder() : SelectionFolders("selzlog2") {
    th::makeCatalogueTable(data.str(), "zlog",
                           {{{{"logno", S("4")}, {"lname", S("ALDER")}, {"priority", S("LOW")}, {"date", D(2024, 3, 1)}}},
                            {{{"logno", S("3")}, {"lname", S("BIRCH")}, {"priority", S("HIGH")}, {"date", D(2024, 2, 1)}}},
                            {{{"logno", S("1")}, {"lname", S("CEDAR")}, {"priority", S("HIGH")}, {"date", D(2024, 1, 1)}}},
                            {{{"logno", S("2")}, {"lname", S("DOGWOOD")}, {"priority", S("LOW")}, {"date", D(2024, 1, 15)}}}});
  }
};

// The capture group is needed, since wordsIn takes the first group of each match. A name found
// twice is returned twice, so a label printed double fails a comparison as surely as a missing
// one.
Names callers(const std::string& text) {
  static const std::regex name(R"(\b(ALDER|BIRCH|CEDAR|DOGWOOD)\b)");
  return rftest::wordsIn(text, name);
}

}  // namespace

TEST(LogLabelForm, LabelsComeInTheChosenOrderOfSeveralKeys) {
  LabelFolder f;
  testsupport::TempFolder out{"selzlog2-out"};
  auto& log = f.messages.fromNow();
  // Taken after the table is made and before the form opens, so a file added by the launch or by
  // an output shows up in the last comparison. Names are compared, not contents.
  const Names before = f.files();
  auto form = reports::launchLogLabels(f.context());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "LOGLAB");
  EXPECT_EQ(form->windowTitle(), "Callward File Label Selection");
  EXPECT_EQ(form->pdfFileBox()->text().toStdString(), f.program.str() + "pdffiles/LOGLAB.pdf");
  EXPECT_EQ(vars().get(reports::kLabelOrderVar)->text, "Company Name");
  EXPECT_EQ(vars().get(reports::kLabelTypeVar)->text, "Three Labels Across");
  struct Case {
    const char* order;
    const char* type;
    const char* layout;
    Names printed;
  } cases[] = {
      {"Company Name", "One Label Across", "zlabel", {"ALDER", "BIRCH", "CEDAR", "DOGWOOD"}},  // blank companies: by name
      {"Priority", "One Label Across", "zlabel", {"CEDAR", "BIRCH", "DOGWOOD", "ALDER"}},      // then date taken
      {"not an order", "One Label Across", "zlabel", {"CEDAR", "DOGWOOD", "BIRCH", "ALDER"}},  // by log number
      {"Date Taken", "not a type", "zlab3", {"CEDAR", "DOGWOOD", "BIRCH", "ALDER"}},           // three across
  };
  const std::string pdf = out.file("labels.pdf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    // The variables are set without a reload of the form's controls, so the run has to pick them
    // up at the click.
    vars().set(reports::kLabelOrderVar, S(c.order));
    vars().set(reports::kLabelTypeVar, S(c.type));
    // All cases write to the same file; a PDF left by the case before would satisfy the existence
    // check and hand over its old names.
    std::filesystem::remove(pdf);
    form->pdfFileBox()->setText(QString::fromStdString(pdf));
    form->outputButton("PDF")->click();
    EXPECT_EQ(form->ReportFileName, c.layout);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(callers(report::testing::pdfText(pdf)), c.printed);
  }
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  EXPECT_EQ(f.files(), before) << "the labels write nothing into the data folder";
}

TEST(LogLabelForm, AnEmptyMatchStillRunsTheOutputPrintsNoLabelAndLeavesTheFormOpen) {
  LabelFolder f;
  testsupport::TempFolder out{"selzlog2-out"};
  auto& log = f.messages.fromNow();
  auto form = reports::launchLogLabels(f.context());
  ASSERT_TRUE(form);
  // Shown first, because the check at the end that the form is still visible would fail for a form
  // never shown.
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // With both ends at NOBODY, no other name lies in the range, and the table has no such caller.
  vars().set("mlname5", S("NOBODY"));
  vars().set("elname5", S("NOBODY"));
  form->fields().loadAll();
  const std::string pdf = out.file("none.pdf");
  form->pdfFileBox()->setText(QString::fromStdString(pdf));
  form->outputButton("PDF")->click();
  ASSERT_TRUE(form->mycursor());
  EXPECT_TRUE(form->mycursor()->records.empty());
  // No PDF and a PDF without a caller's name are both accepted; a missing file counts as empty
  // text, so pdfText is not called on it.
  EXPECT_TRUE(callers(std::filesystem::exists(pdf) ? report::testing::pdfText(pdf) : "").empty());
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  EXPECT_TRUE(form->isVisible());
}

TEST(LogLabelForm, ClosingReleasesTheRangesAndBothLists) {
  LabelFolder f;
  f.messages.fromNow();
  {
    // The inner block ends the form's life before the variables are looked at, so a release made
    // in its destructor counts as well as one made by Exit.
    auto form = reports::launchLogLabels(f.context());
    ASSERT_TRUE(form);
    vars().set(reports::kLabelOrderVar, S("Priority"));
    form->outputButton("Exit")->click();
  }
  for (const char* name : {"mroute5", "ecname5", "mhome5", "epos5", "rpt_srt5", "rpt_type5", "pdffilename"})
    EXPECT_FALSE(vars().has(name)) << name;
  auto again = reports::launchLogLabels(f.context());
  ASSERT_TRUE(again);
  EXPECT_EQ(vars().get(reports::kLabelOrderVar)->text, "Company Name") << "nothing of the form is stored";
}
