// The road master report selection over a data folder of its own: what each set of bounds
// selects, the order and layout each report type prints, the township related to each row, the
// outputs that close the dialog and the defaults every opening starts from.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/form_test_support.h"
#include "formbase/core/variables.h"
#include "masters/reports/selrdmast_selection.h"
#include "masters_reports_support.h"
#include "platform/report/output_hooks.h"
#include "support/report_test_support.h"

using xbase::Date;
using xbase::Value;
using Routes = std::vector<std::string>;

namespace {

// The bounds, report type and order live in these global variables while a form is open, and most
// tests set them here instead of typing into the boxes.
formbase::Variables& vars() { return formbase::Variables::global(); }

// Gives null when the opening fails, so callers assert on the result. The form is shown because
// later checks depend on visibility and focus. The wait uses EXPECT, since an ASSERT cannot leave
// a function that returns a value.
std::unique_ptr<formbase::SelectionForm> openForm(const mrtest::MasterFolder& data) {
  auto form = masters::openRoadMasterReport(data.context());
  if (form) {
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  return form;
}

}  // namespace

TEST(RoadMasterReport, TheBoundsSelectLiveSectionsWithTheirOwnComparisons) {
  mrtest::MasterFolder data;
  fbtest::MessageLog log;
  // Section codes compare in two ways. A bound of SEC0000001 is held against the first ten
  // characters, so SEC0000001A and SEC0000001B both match and give R2 and R1; the picker's longer
  // SEC0000001A is held against the whole code and gives R1 alone. A blank date sorts before every
  // real one, which is why a From date drops R2 and an emptied To date keeps nothing else.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> set;
    Routes printed;  // by road name: HILL, HILL RD, MAIN ST, oak lane, ~OLD ROAD
  } cases[] = {
      {"the defaults: every live section, the undated one and the one above the Z's too", {}, {"R2", "R3", "R1", "r4", "R5"}},
      {"a From inspection date drops the undated", {{"dateb2", Value::ofDate(Date::fromYmd(2019, 1, 1))}}, {"R3", "R1", "r4", "R5"}},
      {"a typed To name ends below the one above the Z's", {{"roadnamee2", Value::character("ZZZ")}}, {"R2", "R3", "R1", "r4"}},
      {"an emptied To date keeps only the undated", {{"datee2", Value::ofDate({})}}, {"R2"}},
      {"To HILL ends before HILL RD", {{"roadnamee2", Value::character("HILL")}}, {"R2"}},
      {"lower-case data meet upper-case bounds",
       {{"roadnameb2", Value::character("OAK")}, {"roadnamee2", Value::character("OAK LANE")}}, {"r4"}},
      {"a From above its To prints nothing", {{"roadnameb2", Value::character("N")}, {"roadnamee2", Value::character("M")}}, {}},
      {"a typed section code is the codes' first ten characters",
       {{"loccodb2", Value::character("SEC0000001")}, {"loccode2", Value::character("SEC0000001")}}, {"R2", "R1"}},
      {"a section code the picker wrote whole selects that section",
       {{"loccodb2", Value::character("SEC0000001A    ")}, {"loccode2", Value::character("SEC0000001A    ")}}, {"R1"}},
      {"a typed section code below every code to one above",
       {{"loccodb2", Value::character("SEC0000001")}, {"loccode2", Value::character("SEC0000002")}}, {"R2", "R3", "R1"}},
      {"the surface type's 10 Z's cover a blank type", {{"typee2", Value::character("ZZZZZZZZZZ")}}, {"R2", "R3", "R1", "r4", "R5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, so the bounds not named in the case are back at their defaults.
    auto form = openForm(data);
    ASSERT_TRUE(form);
    for (const auto& [name, v] : c.set) vars().set(name, v);
    // Shows the new values in the boxes, so the dialog does not still hold the defaults when the
    // output is clicked.
    form->fields().loadAll();
    std::string text = mrtest::printPdf(*form, data.dir + "roads.pdf");
    // The heading matters most for the case that expects no routes, since a PDF that was not
    // written would give an empty list too.
    EXPECT_NE(text.find("Road Master File Report"), std::string::npos) << text;  // the layout ran
    EXPECT_EQ(mrtest::routesIn(text), c.printed) << text;
    EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  }
}

TEST(RoadMasterReport, EachReportTypeAndOrderPrintsItsLayoutInItsOrder) {
  mrtest::MasterFolder data;
  fbtest::MessageLog log;
  // Routes sort by character code, so r4 follows R5. By township, T01 holds R1, R5 and r4, T02
  // holds R2 and ZZ9 holds R3, with the route deciding inside a township. By snow route, S1 holds
  // R2, R3 and R5, S2 holds R1 and S3 holds r4; the Snow Routes Report keeps that order whichever
  // one is asked for.
  struct Case {
    const char *type, *order, *layout;
    Routes printed;  // empty: not checked
  } cases[] = {
      {"Detail", "Route", "Rdmast", {"R1", "R2", "R3", "R5", "r4"}},
      {"One Line Format", "Township", "Rdmastc", {"R1", "R5", "r4", "R2", "R3"}},
      {"Road Inspection Report", "Township", "Rdmastit", {}},
      {"Road Inspection Report", "Route", "Rdmasti", {}},
      {"Landscape Inspection Report", "Township", "Rdmstit2", {}},
      {"Landscape Inspection Report", "Road Name", "Rdmsti2", {}},
      {"Data Entry Form", "Township", "Rdmastde", {}},
      {"Snow Routes Report", "Route", "Rdmasts", {"R2", "R3", "R5", "R1", "r4"}},
      {"Snow Routes Report", "Township", "Rdmasts", {"R2", "R3", "R5", "R1", "r4"}},
      {"Custom One Line Format Report", "Snow Route", "Rdmastc2", {"R2", "R3", "R5", "R1", "r4"}},
      {"Road Evaluation Report", "Township", "Rdmstit3", {}},
      {"Road Evaluation Report", "Road Section", "Rdmsti3", {}},
      {"Basic Report", "Road Section", "Rdmast16", {"r4", "R5", "R1", "R2", "R3"}},
      {"No Such Type", "No Such Order", "Rdmastc", {"R2", "R3", "R1", "r4", "R5"}},  // outside the lists: the defaults
  };
  // One form serves all cases, so each case sets both the type and the order and inherits nothing
  // from the case before.
  auto form = openForm(data);
  ASSERT_TRUE(form);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.order);
    vars().set("rpt_type2", Value::character(c.type));
    vars().set("rpt_srt2", Value::character(c.order));
    std::string text = mrtest::printPdf(*form, data.dir + "roads.pdf");
    // Read after the output, which is what picks the layout from the type and order.
    EXPECT_EQ(form->ReportFileName, c.layout);
    EXPECT_FALSE(text.empty());
    if (!c.printed.empty()) {
      EXPECT_EQ(mrtest::routesIn(text), c.printed) << text;
    }
  }
  // The data-entry form gives each of the five sections a page of its own.
  vars().set("rpt_type2", Value::character("Data Entry Form"));
  // The order variable still holds the last case's unknown order; the page count does not depend
  // on it.
  mrtest::printPdf(*form, data.dir + "roads.pdf");
  EXPECT_EQ(report::testing::pdfPages(data.dir + "roads.pdf"), 5);
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(RoadMasterReport, EachSectionPrintsItsTownshipAndOneWithAnUnknownTownshipPrintsWithout) {
  mrtest::MasterFolder data;
  auto form = openForm(data);
  ASSERT_TRUE(form);
  vars().set("rpt_type2", Value::character("Road Inspection Report"));
  vars().set("rpt_srt2", Value::character("Township"));
  std::string text = mrtest::printPdf(*form, data.dir + "roads.pdf");
  // R1 carries T01 and R2 carries T02, and kTowns stores those two in the opposite order, so a
  // match by position would print the wrong names.
  EXPECT_NE(text.find("Township: T01 - Alpha Township"), std::string::npos) << text;
  EXPECT_NE(text.find("Township: T02 - Beta Township"), std::string::npos) << text;
  // Listed with its id alone, nothing of another township beside it.
  size_t unknown = text.find("Township: ZZ9");
  ASSERT_NE(unknown, std::string::npos) << text;
  // Cuts out the rest of that one line, because other lines do hold the " - " that joins an id to
  // its name.
  EXPECT_EQ(text.substr(unknown, text.find('\n', unknown) - unknown).find(" - "), std::string::npos);
  // R3 comes last under ZZ9: a section without a matching township is still listed.
  EXPECT_EQ(mrtest::routesIn(text), (Routes{"R1", "R5", "r4", "R2", "R3"}));
}

TEST(RoadMasterReport, OutputsCloseOnlyAfterTheSpreadsheetAndTheProposedPdfNeedsItsFolder) {
  mrtest::MasterFolder data;
  fbtest::MessageLog log;
  // The hooks stand in for the print dialog, answered here as cancelled, and for the preview
  // window. Without them the clicks below would open windows that wait for a person.
  report::hooks::setPrintDialogHook([](QPrinter&, QWidget*) { return false; });
  report::hooks::setPreviewHook([](QPrintPreviewDialog&) {});
  auto form = openForm(data);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "RDMAST");
  EXPECT_EQ(form->windowTitle(), "Road Master File Report Selection");
  EXPECT_EQ(form->pdfFileBox()->text().toStdString(), data.dir + "pdffiles/RDMAST.pdf");
  // The proposal's folder does not exist: refused, nothing written, still open.
  form->outputButton("PDF")->click();
  // The refusal comes from the folder, not the name: pdffiles has not been made yet, and the check
  // after this one shows that the PDF output does not make it.
  EXPECT_TRUE(log.saw("Please Enter a Valid Name of the PDF to Create"));
  EXPECT_FALSE(std::filesystem::exists(data.dir + "pdffiles"));
  // The PDF is refused here again for the same reason, and the form has to stay open after a
  // refusal as well as after a cancelled print.
  for (const char* output : {"Printer", "Screen", "PDF"}) {
    form->outputButton(output)->click();
    EXPECT_TRUE(form->isVisible()) << output;
  }
  // Has to be the last output tried, because it closes the form.
  form->outputButton("XLS")->click();
  EXPECT_FALSE(form->isVisible());
  // Nothing in the test creates pdffiles, so the spreadsheet output must make the folder itself,
  // unlike the PDF output.
  EXPECT_TRUE(std::filesystem::exists(data.dir + "pdffiles/RDMAST.xlsx"));
  // The hooks are global, so they are emptied here for the tests that follow in the same process.
  report::hooks::setPrintDialogHook({});
  report::hooks::setPreviewHook({});
}

TEST(RoadMasterReport, ClosingReleasesTheBoundsSoTheNextOpeningStartsFromTheDefaults) {
  mrtest::MasterFolder data;
  const std::vector<std::string> names = {
      "unitb2", "unite2", "dateb2", "datee2", "roadnameb2", "roadnamee2", "routeb2", "routee2", "loccodb2",
      "loccode2", "classb2", "classe2", "typeb2", "typee2", "condb2", "conde2", "srouteb2", "sroutee2",
      "distrctb2", "distrcte2", "dirb2", "dire2", "rpt_srt2", "rpt_type2", "pdffilename"};
  {
    auto form = openForm(data);
    ASSERT_TRUE(form);
    EXPECT_EQ(vars().get("datee2")->date, Date::fromYmd(9999, 12, 31));
    EXPECT_EQ(vars().get("loccode2")->text, std::string(10, 'Z'));
    EXPECT_EQ(vars().get("typee2")->text, std::string(10, 'Z'));
    // The box takes 15 characters although the default fills only ten, so a longer surface type
    // can still be typed.
    EXPECT_EQ(form->findChild<QLineEdit*>("TYPEE21")->maxLength(), 15);
    EXPECT_EQ(vars().get("rpt_type2")->text, "One Line Format");
    EXPECT_EQ(vars().get("rpt_srt2")->text, "Road Name");
    for (const std::string& n : names) {
      EXPECT_TRUE(vars().has(n)) << n;
      // Overwrites every variable, dates included, with a character value that no default has, so
      // a leftover would show after reopening.
      vars().set(n, Value::character("X"));
    }
  }
  // Leaving the block destroyed the form, and that alone has to remove the variables; nothing here
  // closes it by hand.
  for (const std::string& n : names) EXPECT_FALSE(vars().has(n)) << n;
  auto again = openForm(data);
  ASSERT_TRUE(again);
  // The Z's are as many as the bound is wide, 3 for the township and 32 for the road name.
  EXPECT_EQ(vars().get("unite2")->text, "ZZZ");
  EXPECT_EQ(vars().get("roadnamee2")->text, std::string(32, 'Z'));
  EXPECT_EQ(vars().get("rpt_type2")->text, "One Line Format");
  EXPECT_EQ(vars().get("pdffilename")->text, data.dir + "pdffiles/RDMAST.pdf");
}

TEST(RoadMasterReport, TheRoadSectionBoxesTakeTenTypedCharactersAndShowAPickedCodeWhole) {
  mrtest::MasterFolder data;
  auto form = openForm(data);
  ASSERT_TRUE(form);
  for (const char* box : {"LOCCODB21", "LOCCODE21"}) {
    SCOPED_TRACE(box);
    auto* edit = form->findChild<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr);
    // The box receives the focus only in an active window, so the window is activated first.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    edit->setFocus();
    // Selects the default text so that the typing replaces it; otherwise the ten characters
    // already there would leave no room.
    edit->selectAll();
    // Fifteen characters are typed in lower case; the first ten are kept, in upper case, and abcde
    // is dropped.
    QTest::keyClicks(edit, "sec0000001abcde");
    EXPECT_EQ(edit->text(), "SEC0000001");
  }
  // Carries the box texts back into the variables; until then the typed code is only in the box.
  ASSERT_TRUE(form->fields().storeAll());
  // The stored text may be padded with blanks, so they are trimmed before comparing.
  EXPECT_EQ(xbase::rtrim(vars().get("loccodb2")->text), "SEC0000001");
  // A code the picker wrote fills the box whole and is kept whole.
  vars().set("loccodb2", Value::character("SEC0000001ABCDE"));
  // Loading from the variable does not pass through the typing limit, so all fifteen characters
  // reach the box.
  form->fields().loadAll();
  EXPECT_EQ(form->findChild<QLineEdit*>("LOCCODB21")->text(), "SEC0000001ABCDE");
  // Storing must not cut the code back to ten, because a ten-character bound would select every
  // section that shares them.
  ASSERT_TRUE(form->fields().storeAll());
  EXPECT_EQ(xbase::rtrim(vars().get("loccodb2")->text), "SEC0000001ABCDE");
}
