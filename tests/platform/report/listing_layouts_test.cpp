// The shipped layouts of the table listing, `filestat` and `filest1`, over catalogue rows: what
// the PDF and the spreadsheet hold, and a page turned into a picture for a person to look at.
#include <gtest/gtest.h>

#include "platform/report/memory_data.h"
#include "platform/report/output_hooks.h"
#include "platform/report/report_runner.h"
#include "support/report_test_support.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace report {
namespace {

using xbase::FieldDef;
using xbase::Value;

// Builds table listing rows in memory and runs the two listing layouts over them, one to a
// two-page PDF and the other to a PDF and a spreadsheet. Each test takes its rows from
// catalogueRows, fills a ReportRequest, calls runReport and reads the file back as text or cells.
// The first 15 rows carry fixed names, of which the tests look for the first, and later rows get a
// numbered name, so any count can be asked for.
MemoryData catalogueRows(int n) {
  MemoryData d(xbase::TableSchema({FieldDef::character("TABLENAME", 10), FieldDef::character("DESCRIPT", 40),
                                   FieldDef::character("CALLWARD", 1), FieldDef::character("SIGNS", 1),
                                   FieldDef::character("SKIPIT", 1)},
                                  xbase::TableVariant::Legacy));
  const char* names[] = {"bucds", "dfilter", "filestat", "mail", "moptab", "rdclass", "rdhist", "rdmast",
                         "rdtype", "town", "zdept", "zlog", "zname", "zprior", "zuser"};
  for (int i = 0; i < n; ++i) {
    std::string name = i < 15 ? names[i] : "tbl" + std::to_string(i);
    d.append({Value::character(name), Value::character("Description of " + name), Value::character("Y"),
              Value::character("N"), Value::character("N")});
  }
  return d;
}

TEST(ListingLayouts, FullListingToPdfAndPicture) {
  const testsupport::TempFolder folder;
  const auto dir = folder.fs();
  MemoryData data = catalogueRows(70);
  ReportRequest req;
  req.layout = "filestat";
  req.output = ReportOutput::Pdf;
  req.filePath = (dir / "SELFILES.pdf").string();
  req.creator = "Hartwell County Road Department";
  req.openAfter = false;
  req.showProgress = false;
  ReportResult r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // 70 rows are enough to run over to a second page, which the checks on "Page 1 of 2" and on the
  // closing count on page 2 both need.
  EXPECT_EQ(r.pages, 2);
  const std::string p1 = testing::pdfText(dir / "SELFILES.pdf", 1), p2 = testing::pdfText(dir / "SELFILES.pdf", 2);
  EXPECT_NE(p1.find("KBR Table Listing"), std::string::npos);
  EXPECT_NE(p1.find("Page 1 of 2"), std::string::npos);
  EXPECT_NE(p1.find("All Modules"), std::string::npos);
  EXPECT_NE(p1.find("bucds"), std::string::npos);
  EXPECT_NE(p2.find("Tables listed:"), std::string::npos);
  EXPECT_NE(p2.find("70"), std::string::npos);
  // The picture of page 1 for the person's check.
  const std::string picture = testsupport::picturePath("listing-1.png");  // pdftoppm adds "-1.png"
  // pdftoppm wants the name without its ending, so the six characters of "-1.png" are cut off and
  // it adds them again. The page number has a single digit only while the report stays below ten
  // pages.
  testsupport::outputOf("pdftoppm -r 80 -f 1 -l 1 -png '" + (dir / "SELFILES.pdf").string() + "' '" +
                        picture.substr(0, picture.size() - 6) + "'");
  EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST(ListingLayouts, ModuleListingNamesTheModuleAndSpreadsheetKeepsText) {
  const testsupport::TempFolder folder;
  const auto dir = folder.fs();
  MemoryData data = catalogueRows(3);
  ReportRequest req;
  req.layout = "filest1";
  req.output = ReportOutput::Pdf;
  req.filePath = (dir / "m.pdf").string();
  req.openAfter = false;
  req.showProgress = false;
  // The layout prints this variable's value in its heading, as the "Module: Signs" looked for
  // below.
  req.variables = {{"selmod", Value::character("Signs")}};
  ReportResult r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_NE(testing::pdfText(dir / "m.pdf").find("Module: Signs"), std::string::npos);

  // The request is used again with its layout and selmod unchanged, over the same data, so the
  // second run must start from the first row although the first run has read them all.
  req.output = ReportOutput::Xlsx;
  req.filePath = (dir / "SELFILES.xlsx").string();
  req.sheetName = "Filestat";
  r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  auto rows = testing::xlsxRows(dir / "SELFILES.xlsx");
  // One entry with the sheet's name, one row of headings and three records make five.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0][0], "Filestat");
  // A cell reads as its value, its number format and its type. Text stands in quotes, which tells
  // the row number 1, a true number, from a text "1".
  std::vector<std::string> head = {"'No.'|General|s|B", "'Table Name'|General|s|B", "'Description'|General|s|B"};
  EXPECT_EQ(rows[1], head);
  std::vector<std::string> first = {"1|#,##0|n", "'bucds'|General|s", "'Description of bucds'|General|s"};
  EXPECT_EQ(rows[2], first);
}

}  // namespace
}  // namespace report
