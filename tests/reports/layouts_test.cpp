// Every layout of the log reports: its fields are columns of its data, and it prints to PDF over
// a fixture run.
#include <gtest/gtest.h>

#include "support/report_test_support.h"
#include "data/catalogue.h"
#include "log_fixture.h"
#include "platform/report/layout_parser.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"
#include "reports/output/label_data.h"
#include "reports/output/log_report_data.h"
#include "reports/output/layout_fields.h"
#include "reports/status_table.h"
#include "support/files.h"

namespace {

// Page 1 of a PDF as a picture for a person's check: BUILD/test-pictures/NAME-1.png.
void picture(const std::string& pdf, const std::string& name) {
  const std::string png = testsupport::picturePath(name + "-1.png");
  // pdftoppm appends the page number and the extension itself, so it is given the path without its
  // last six characters, "-1.png": for zlog-1.png the root passed is zlog.
  testsupport::outputOf("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + png.substr(0, png.size() - 6) + "'");
  EXPECT_TRUE(std::filesystem::exists(png)) << png;
}

// Runs one layout without opening a viewer or a progress window. Failures come back in the result,
// so each caller checks ok and the record count itself.
report::ReportResult toPdf(const std::string& layout, const std::string& file, report::ReportData& data) {
  report::ReportRequest req;
  req.layout = layout;
  req.output = report::ReportOutput::Pdf;
  req.filePath = file;
  req.openAfter = false;
  req.showProgress = false;
  // The unqualified call is found through the namespace of its argument types, report.
  return runReport(req, data);
}

TEST(LogLayouts, EveryReportTypePrintsFromTheRunsTable) {
  rt::LogFolder f;
  const xbase::TableSchema zlog = data::table("zlog").schema(), rdmast = data::table("rdmast").schema();
  // A set, because many types use one layout for print and PDF: "Work Order 2" adds zlog2 once,
  // while "Work Order 1" adds both zlog and zlogpdf.
  std::set<std::string> layouts;
  for (const auto& t : reports::reportTypes()) layouts.insert({t.layout, t.pdfLayout});
  EXPECT_EQ(layouts.size(), 16u);
  for (const auto& name : layouts) {
    SCOPED_TRACE(name);
    // Checks the layout's fields against the schemas before any printing. The road-section schema
    // goes in under the name rdmast, so that fields written as rdmast.column can be resolved.
    EXPECT_NO_THROW(reports::loadCheckedLayout(name, zlog, {{"rdmast", &rdmast}}));
    // A new run for every layout, declared before the data made from it so that it is destroyed
    // after it.
    reports::LogReportRun run(f.folder.str(), reports::allRangeDefaults(), {"Log Number"});
    auto data = reports::logReportData(run);
    const std::string pdf = f.folder.file(name + ".pdf");
    auto r = toPdf(name, pdf, *data);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The fixture enters seven calls, and number 7 is marked deleted, which leaves six.
    EXPECT_EQ(r.records, 6);
    picture(pdf, name);
    if (name == "zlog" || name == "zloglan3") {
      const std::string text = report::testing::pdfText(pdf);
      // MILL ROAD stands only in the rdmast table. Call 5 reaches it by its location code S1, so
      // finding it in the text shows that the link was followed.
      EXPECT_NE(text.find("MILL ROAD"), std::string::npos) << text;  // through the road-section link
      if (name == "zlog") {
        EXPECT_NE(text.find("BETA"), std::string::npos);
      }
    }
  }
}

TEST(LogLayouts, EveryLabelLayoutPrintsTheSelection) {
  rt::LogFolder f;
  const xbase::TableSchema zlog = data::table("zlog").schema();
  for (const auto& t : reports::labelTypes()) {
    SCOPED_TRACE(t.layout);
    report::Layout l = reports::loadCheckedLayout(t.layout, zlog);
    // Labels and reports come from the same loader, so the kind is what tells that a label layout
    // was really read as labels.
    EXPECT_EQ(l.kind, report::LayoutKind::Labels);
    auto set = reports::selectLabels(f.folder.str(), reports::allRangeDefaults(), "Company Name");
    // The label data is built from the selected set, which is declared first and so outlives it.
    reports::LabelData data(*set);
    const std::string pdf = f.folder.file(t.layout + ".pdf");
    auto r = toPdf(t.layout, pdf, data);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_NE(report::testing::pdfText(pdf).find("ALPHA"), std::string::npos);
    picture(pdf, t.layout);
  }
}

TEST(LogLayouts, EmptyLabelsStillPrintAndASpreadsheetTakesTheReportsColumns) {
  rt::LogFolder f;
  auto none = reports::allRangeDefaults();
  // A From and To of ZZZ match no last name of the fixture: the blank name and the names from A to
  // B sort below it, and the one beginning with É sorts above.
  none["mlname5"] = th::S("ZZZ");
  none["elname5"] = th::S("ZZZ");
  auto set = reports::selectLabels(f.folder.str(), none, "Company Name");
  reports::LabelData empty(*set);
  auto r = toPdf("zlab3", f.folder.file("empty.pdf"), empty);
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  // No records is still a success: the result has to be ok with a count of zero, not an error.
  EXPECT_EQ(r.records, 0);

  reports::LogReportRun run(f.folder.str(), reports::allRangeDefaults(), {"Log Number"});
  auto data = reports::logReportData(run);
  report::ReportRequest req;
  // The layout asked for is the one for spreadsheet output, so the workbook's columns come from a
  // report layout and not from a list of their own.
  req.layout = reports::layoutFor("One Line w/o Memos", reports::LogOutput::Spreadsheet);
  req.output = report::ReportOutput::Xlsx;
  req.filePath = f.folder.file("LOGRPT.xlsx");
  req.sheetName = "Logtemp";
  req.openAfter = false;
  req.showProgress = false;
  auto x = runReport(req, *data);
  ASSERT_TRUE(x.ok) << x.message.toStdString();
  auto rows = report::testing::xlsxRows(req.filePath);
  ASSERT_GE(rows.size(), 5u);
  bool heading = false, beta = false;
  // Looks through every cell, since the test fixes neither the row of the heading nor the column
  // of the company.
  for (const auto& row : rows)
    for (const auto& cell : row) {
      heading = heading || cell.find("Log No.") != std::string::npos;
      beta = beta || cell.find("BETA") != std::string::npos;
    }
  EXPECT_TRUE(heading);
  EXPECT_TRUE(beta);
}

TEST(LogLayouts, EveryStatusLayoutPrintsTheStatusTable) {
  rt::LogFolder f;
  const xbase::TableSchema schema = reports::statusTableSchema();
  for (const auto& t : reports::statusTypes()) {
    SCOPED_TRACE(t.layout);
    EXPECT_NO_THROW(reports::loadCheckedLayout(t.layout, schema));
    // The table is gathered again for each layout and stays alive in this scope while the data
    // reads through its cursor.
    reports::StatusTable table(f.folder.str(), {}, {});
    auto data = report::cursorData(table.begfile());
    const std::string pdf = f.folder.file(t.layout + ".pdf");
    auto r = toPdf(t.layout, pdf, *data);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.records, 6);  // every live call: none has a work order
    // The total line is expected from every status layout, so it also shows that printing got as
    // far as the totals.
    EXPECT_NE(report::testing::pdfText(pdf).find("Work order total:"), std::string::npos);
    picture(pdf, t.layout);
  }
}

TEST(LogLayouts, TheCheckNamesAColumnTheDataLacks) {
  const xbase::TableSchema zlog = data::table("zlog").schema(), rdmast = data::table("rdmast").schema();
  auto l = report::parseLayout(
      "layout report\nband detail height=12pt\n"
      "  field x=0 y=0 w=1in h=12pt expr=\"ALLTRIM(cname)+'x'+nosuch\"\n"
      "  field x=0 y=0 w=1in h=12pt expr=\"rdmast.roadname+rdmast.nocolumn\"\n"
      "  field x=0 y=0 w=1in h=12pt expr=\"other.cname\"\n"
      "  field x=0 y=0 w=1in h=12pt expr=\"'each month. Your'+cname\"\nend\n",  // a text names nothing
      "bad.layout");
  auto problems = reports::layoutFieldProblems(l, zlog, {{"rdmast", &rdmast}});
  // Must stop here on a wrong count, because the three entries are then read by index. They are
  // expected in the order of the layout's lines.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "bad.layout:3: the data has no column nosuch");
  EXPECT_EQ(problems[1], "bad.layout:4: rdmast has no column nocolumn");
  EXPECT_EQ(problems[2], "bad.layout:5: no table other is related to the data");
}

}  // namespace
