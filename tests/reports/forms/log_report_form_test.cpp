// The log report selection `selzlog` over a data folder of its own: the launcher's defaults
// print every call, a narrowed range only its calls, the Report Order kept in `zlogopt`, the
// layouts of the outputs, and no work table left in the data folder after any output.
#include <QComboBox>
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
#include "formbase/core/registry.h"
#include "formbase/core/variables.h"
#include "support/report_test_support.h"
#include "reports/forms/selzlog_selection.h"
#include "reports/forms/registrations.h"
#include "reports/scoped_work_table.h"
#include "selection_folders.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"

using th::S;
using xbase::Value;
using rftest::D;
using rftest::Names;
using rftest::vars;

namespace {

// Three calls, entered out of every order; one road section.
struct LogFolder : rftest::SelectionFolders {
  // By log number the calls run CEDAR MILL, ASPEN FARM, BIRCH LANE; by company or by date taken
  // ASPEN FARM, BIRCH LANE, CEDAR MILL. Call 3 has no completion date and its township in lower
  // case, and only call 1 has a road section; the range and link checks rest on these gaps.
  explicit LogFolder(const char* storedOrder = "Company Name") : SelectionFolders("selzlog") {
    th::makeCatalogueTable(data.str(), "zlog",
                           {{{{"logno", S("1")}, {"cname", S("CEDAR MILL")}, {"lname", S("ADAMS")},
                              {"date", D(2024, 3, 1)}, {"dated", D(2024, 3, 4)}, {"twp", S("NTP")}, {"loccode", S("S1")}}},
                            {{{"logno", S("2")}, {"cname", S("ASPEN FARM")}, {"lname", S("BROWN")},
                              {"date", D(2024, 1, 10)}, {"dated", D(2024, 1, 11)}, {"twp", S("STP")}}},
                            {{{"logno", S("3")}, {"cname", S("BIRCH LANE")}, {"lname", S("CLARK")},
                              {"date", D(2024, 2, 10)}, {"twp", S("ntp")}}}});  // open, lower-case township
    th::makeCatalogueTable(data.str(), "rdmast", {{{{"loccode", S("S1")}, {"roadname", S("MILL ROAD")}}}});
    // The two stored orders differ, so a form that took sortby for rptsort would show Log Number
    // where the tests expect Company Name.
    th::makeCatalogueTable(data.str(), "zlogopt", {{{{"sortby", S("Log Number")}, {"rptsort", S(storedOrder)}}}});
  }
  // Opens the table anew at each call, so it sees what the form has written meanwhile. The padding
  // of the fixed-width field is trimmed; a table without a row gives an empty string.
  std::string storedOrder() const {
    auto c = th::openRead(data.file("zlogopt.dbf"));
    return c->first() ? xbase::rtrim(c->text("rptsort").bytes) : std::string();
  }
};

// The companies a PDF prints, in order.
Names companies(const std::string& text) {
  static const std::regex name(R"(\b(ASPEN FARM|BIRCH LANE|CEDAR MILL)\b)");
  return rftest::wordsIn(text, name);
}

// Drops the file of an earlier print first, so the text returned comes from this click. An empty
// result means no file or a file without text; a caller who must tell them apart checks for the
// file too.
std::string printPdf(formbase::RptForm& form, const std::string& pdf) {
  std::filesystem::remove(pdf);
  form.pdfFileBox()->setText(QString::fromStdString(pdf));
  form.outputButton("PDF")->click();
  return std::filesystem::exists(pdf) ? report::testing::pdfText(pdf) : std::string();
}

// What the data folder held while a run printed (its "link" step, the last before the output).
Names seenDuringRun;
// The hook receives the step name and nothing else, so the folder comes in and the names go out
// through these two variables. Set this one before the hook is installed.
std::string runFolder;
// Other steps are passed over, and the list is cleared at each link step, so it holds the latest
// run's files alone.
void recordWorkFiles(const char* step) {
  if (std::string(step) != "link") return;
  seenDuringRun.clear();
  for (const auto& e : std::filesystem::directory_iterator(runFolder))
    if (e.path().filename().string().starts_with("_")) seenDuringRun.push_back(e.path().filename().string());
}

// Stems of the range variables: route stands for mroute5, the low end, and eroute5, the high end.
// Home Phone is not among them, as the launcher leaves it to the form.
const char* const kSixteenPairs[] = {"route", "date", "datec", "rdname", "twp",      "wonum", "lname", "phone",
                                     "opno",  "opcode", "takeby", "dept", "who", "priority", "cname", "due"};

}  // namespace

TEST(LogReportForm, TheDefaultsPrintEveryCallToPdfAndLeaveNoWorkTable) {
  LogFolder f;
  testsupport::TempFolder out{"selzlog-out"};
  fbtest::MessageLog log;
  auto form = reports::launchLogReport(f.context());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "LOGRPT");
  EXPECT_EQ(form->windowTitle(), "Callward File Report Selection");
  EXPECT_EQ(form->pdfFileBox()->text().toStdString(), f.program.str() + "pdffiles/LOGRPT.pdf");
  // The stored Report Order shows in its list; the other two start at their defaults.
  auto* order = qobject_cast<QComboBox*>(form->fields().control(reports::kReportOrderBinding)->widget());
  ASSERT_TRUE(order);
  EXPECT_EQ(order->currentText(), "Company Name");
  EXPECT_EQ(order->count(), 18);
  EXPECT_EQ(form->choice().secondaryOrder, "Nothing");
  EXPECT_EQ(form->choice().reportType, "Work Order 2");

  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->grab().save(QString::fromStdString(testsupport::picturePath("selzlog.png")));  // for a person's check
  runFolder = f.data.path();
  reports::setRunStepHookForTests(recordWorkFiles);
  seenDuringRun.clear();
  const std::string text = printPdf(*form, out.file("all.pdf"));
  // The hook is global and would go on recording in later tests, so it is taken out before the
  // checks. Keep assertions that can leave the test early out of the stretch where it is
  // installed.
  reports::setRunStepHookForTests(nullptr);
  EXPECT_EQ(form->ReportFileName, "zlog2");
  EXPECT_EQ(companies(text), (Names{"ASPEN FARM", "BIRCH LANE", "CEDAR MILL"})) << text;
  EXPECT_NE(text.find("MILL ROAD"), std::string::npos) << "the road section through the link";
  EXPECT_FALSE(seenDuringRun.empty()) << "the run's work table lies in the data folder while it prints";
  // front() is reached only when the check fails, and then the list has an entry; on success the
  // message after << is not evaluated.
  EXPECT_TRUE(f.workFiles().empty()) << f.workFiles().front();
  EXPECT_TRUE(form->workTablePath().empty());
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  EXPECT_TRUE(form->isVisible()) << "Create File leaves the form open";
}

TEST(LogReportForm, ANarrowedRangePrintsOnlyItsCalls) {
  LogFolder f;
  testsupport::TempFolder out{"selzlog-out"};
  fbtest::MessageLog log;
  auto form = reports::launchLogReport(f.context());
  ASSERT_TRUE(form);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> set;
    Names printed;
  } cases[] = {
      {"one township, upper-cased on both sides", {{"mtwp5", S("NTP")}, {"etwp5", S("NTP")}}, {"BIRCH LANE", "CEDAR MILL"}},
      {"a From completion date leaves the open call out", {{"mdatec5", D(2024, 1, 1)}}, {"ASPEN FARM", "CEDAR MILL"}},
      {"one company", {{"mcname5", S("BIRCH LANE")}, {"ecname5", S("BIRCH LANE")}}, {"BIRCH LANE"}},
      {"taken in February or later", {{"mdate5", D(2024, 2, 1)}}, {"BIRCH LANE", "CEDAR MILL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the full ranges before each case, or the narrowing of the one before would still
    // apply: the bounds of the one-company case, for instance, would leave BIRCH LANE alone in the
    // February case.
    reports::setRangeVariables(vars(), reports::launcherDefaults());
    for (const auto& [name, v] : c.set) ASSERT_TRUE(vars().set(name, v)) << name;
    form->fields().loadAll();
    // In the township case ntp is raised to NTP and matches, while STP falls out. In the
    // completion case the blank date of BIRCH LANE lies outside a range that starts on 1 January
    // 2024, though the defaults let it print. From 1 February on, ASPEN FARM, taken on 10 January,
    // drops out.
    EXPECT_EQ(companies(printPdf(*form, out.file("narrow.pdf"))), c.printed);
    EXPECT_TRUE(f.workFiles().empty());
  }
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(LogReportForm, NoMatchPrintsNothingAndShowsNoMessage) {
  LogFolder f;
  testsupport::TempFolder out{"selzlog-out"};
  fbtest::MessageLog log;
  auto form = reports::launchLogReport(f.context());
  ASSERT_TRUE(form);
  vars().set("mcname5", S("NOBODY"));
  vars().set("ecname5", S("NOBODY"));
  form->fields().loadAll();
  EXPECT_EQ(printPdf(*form, out.file("none.pdf")), "");
  EXPECT_FALSE(std::filesystem::exists(out.file("none.pdf")));
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  EXPECT_TRUE(f.workFiles().empty());
}

TEST(LogReportForm, ARefusedPdfNameStillDeletesTheWorkTable) {
  LogFolder f;
  fbtest::MessageLog log;
  auto form = reports::launchLogReport(f.context());
  ASSERT_TRUE(form);
  // The folder does not exist, so the PDF cannot be created. The returned text does not matter
  // here: the point is that the work table is deleted on the failing path as well.
  printPdf(*form, f.data.file("no-such-folder/x.pdf"));
  EXPECT_TRUE(log.saw("Please Enter a Valid Name of the PDF to Create"));
  EXPECT_TRUE(f.workFiles().empty());
}

TEST(LogReportForm, EachOutputPrintsItsColumnOfTheLayoutTable) {
  LogFolder f;
  testsupport::TempFolder out{"selzlog-out"};
  fbtest::MessageLog log;
  auto form = reports::launchLogReport(f.context());
  ASSERT_TRUE(form);
  struct Case {
    const char* type;
    const char* pdf;
  } cases[] = {{"Work Order 1", "zlogpdf"},
               {"Work Order w/ Constituent History", "zloghstp"},
               {"Landscape 2", "zloglan3"},
               {"Landscape 2 w/Memos", "zloglan2"},
               {"not a type", "zlog2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The variable is changed without a reload of the list, so the run must read the type from the
    // variable. A type outside the list falls back to zlog2, the layout of the default Work Order
    // 2.
    vars().set(reports::kReportTypeVar, S(c.type));
    const std::string text = printPdf(*form, out.file("type.pdf"));
    EXPECT_EQ(form->ReportFileName, c.pdf);
    // The completion dates, 01/11/2024 and 03/04/2024, differ from these, so printing them in
    // place of the dates taken does not pass.
    for (const char* taken : {"01/10/2024", "02/10/2024", "03/01/2024"})  // every type prints the date taken
      EXPECT_NE(text.find(taken), std::string::npos) << taken << "\n" << text;
    EXPECT_TRUE(f.workFiles().empty());
  }
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(LogReportForm, TheReportOrderIsKeptInZlogoptAndAStrangeOneSortsByLogNumber) {
  {
    LogFolder f("Not An Order");
    testsupport::TempFolder out{"selzlog-out"};
    fbtest::MessageLog log;
    auto form = reports::launchLogReport(f.context());
    ASSERT_TRUE(form);
    auto* order = qobject_cast<QComboBox*>(form->fields().control(reports::kReportOrderBinding)->widget());
    EXPECT_EQ(order->currentIndex(), -1) << "a stored order outside the list shows empty";
    EXPECT_EQ(companies(printPdf(*form, out.file("logno.pdf"))), (Names{"CEDAR MILL", "ASPEN FARM", "BIRCH LANE"}));
    // The user's choice goes into the table at once, for the next opening on any workstation.
    order->setCurrentIndex(order->findText("Date Taken"));
    // QComboBox sends activated for a user's choice, not for setCurrentIndex, so the test sends it
    // itself to stand in for the user's pick.
    emit order->activated(order->currentIndex());
    EXPECT_EQ(f.storedOrder(), "Date Taken");
    EXPECT_EQ(companies(printPdf(*form, out.file("date.pdf"))), (Names{"ASPEN FARM", "BIRCH LANE", "CEDAR MILL"}));
    vars().set(reports::kSecondaryOrderVar, S("Date-Descending"));
    order->setCurrentIndex(order->findText("Township"));
    emit order->activated(order->currentIndex());
    // Township, then the newest first: the upper-case NTP before the lower-case ntp as stored.
    EXPECT_EQ(companies(printPdf(*form, out.file("twp.pdf"))), (Names{"CEDAR MILL", "ASPEN FARM", "BIRCH LANE"}));
    EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  }
}

TEST(LogReportForm, CreateXlsFileClosesTheFormWithOrWithoutAMatch) {
  for (bool match : {true, false}) {
    SCOPED_TRACE(match ? "with calls" : "without a call");
    LogFolder f;
    fbtest::MessageLog log;
    auto form = reports::launchLogReport(f.context());
    ASSERT_TRUE(form);
    if (!match) {
      // The low end is raised to seven Z's, above the blank route of the three calls, so none is
      // left in the range.
      vars().set("mroute5", S("ZZZZZZZ"));
      form->fields().loadAll();
    }
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->outputButton("XLS")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const std::string xlsx = f.program.str() + "pdffiles/LOGRPT.xlsx";
    EXPECT_EQ(std::filesystem::exists(xlsx), match);
    if (match) {
      std::string cells;
      // The line break after each cell keeps neighbours apart; run together, a name could lose the
      // word boundary the pattern asks for.
      for (const auto& row : report::testing::xlsxRows(xlsx))
        for (const auto& cell : row) cells += cell + "\n";
      EXPECT_EQ(companies(cells), (Names{"ASPEN FARM", "BIRCH LANE", "CEDAR MILL"})) << cells;
    }
    EXPECT_TRUE(f.workFiles().empty());
    // A spreadsheet written without being opened says where it is; nothing else is shown.
    for (const auto& m : log.seen) EXPECT_NE(m.text.indexOf("LOGRPT.xlsx"), -1) << m.text.toStdString();
  }
}

TEST(LogReportForm, TheLauncherSetsSixteenPairsAndClosingReleasesThemAndBothChoices) {
  LogFolder f;
  fbtest::MessageLog log;
  // A caller's Home Phone stays; a leftover route bound is reset by the launcher.
  vars().declare("mhome5", S("555-111-2222"));
  vars().declare("mroute5", S("R9"));
  {
    auto form = reports::launchLogReport(f.context());
    ASSERT_TRUE(form);
    // Blanks sort before letters and digits, so this low end shuts out no such route; the Z's, the
    // nines and the year 2099 below open the high ends in the same way.
    EXPECT_EQ(vars().get("mroute5")->text, std::string(7, ' '));
    EXPECT_EQ(vars().get("ephone5")->text, "ZZZ-ZZZ-ZZZZ");
    EXPECT_EQ(vars().get("ehome5")->text, "999-999-9999") << "the form's own default";
    EXPECT_EQ(vars().get("mhome5")->text, "555-111-2222") << "the launcher does not set Home Phone";
    EXPECT_EQ(vars().get("epos5")->text, "ZZZ");
    EXPECT_EQ(vars().get("eopcode5")->number, 9999.999);
    EXPECT_EQ(vars().get("edate5")->date, xbase::Date::fromYmd(2099, 12, 31));
    form->outputButton("Exit")->click();
  }
  for (const char* stem : kSixteenPairs)
    for (const char* side : {"m", "e"}) EXPECT_FALSE(vars().has(std::string(side) + stem + "5")) << side << stem;
  // mhome5 goes too, although the caller declared it before the launch.
  for (const char* name : {"mhome5", "ehome5", "mpos5", "epos5", "rpt_srtb", "rpt_type5"})
    EXPECT_FALSE(vars().has(name)) << name;
  EXPECT_EQ(f.storedOrder(), "Company Name") << "the Report Order stays stored";
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(LogReportForm, TheReportsBarOpensTheFormOnceAndF5WantsATextBox) {
  LogFolder f;
  fbtest::MessageLog log;
  formbase::Registry registry;
  reports::registerAll(registry);
  ASSERT_TRUE(registry.has("selzlog"));
  // Owns the form the launcher hands to show; a second form handed over would replace and delete
  // the first. Declared before the launch context, whose lambdas hold it by reference.
  std::unique_ptr<QWidget> shown;
  formbase::LaunchContext c;
  c.form = f.context();
  c.show = [&](QWidget* w) { shown.reset(w); };
  // Answers true once the form is there, and the second launch must then stop without putting up
  // another form.
  c.raise = [&](const std::string& name) { return shown && shown->objectName().toStdString() == name; };
  (*registry.find("selzlog"))(c);
  ASSERT_TRUE(shown);
  auto* form = qobject_cast<reports::SelzlogSelection*>(shown.get());
  ASSERT_TRUE(form);
  QWidget* first = shown.get();
  (*registry.find("selzlog"))(c);
  EXPECT_EQ(shown.get(), first) << "the open form comes to the front";

  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  form->activateWindow();
  QWidget* list = form->fields().control(reports::kReportTypeVar)->widget();
  // The refusal depends on where the focus is, and focus arrives through events once the window is
  // active; hence the activation above and the wait below before the key is sent.
  list->setFocus();
  fbtest::pumpUntil([&] { return list->hasFocus(); });
  QTest::keyClick(list, Qt::Key_F5);
  EXPECT_TRUE(log.saw("Place cursor in textbox first"));
}
