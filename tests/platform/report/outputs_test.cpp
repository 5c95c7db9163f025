// The four outputs through runReport: PDF (read back with pdfinfo and pdftotext), spreadsheet
// (read back with openpyxl), printer and preview (their dialogs replaced by the test).
#include <gtest/gtest.h>

#include <fstream>

#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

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

// Runs whole reports through runReport and judges each by what comes out: a file read back by
// outside tools, pages sent to a printer, or a preview dialog. The fixture writes this layout into
// a temporary folder, points the layout lookup there and collects the paths the runner asks to
// open. Tests then build rows with roads(), fill a request with request(), and compare the result
// with the output. The layout override and the hooks outlive a test, so they are set before it and
// cleared after it. The expected figures follow from the formulas in roads().
const char* kListLayout = R"(layout report
title "Road List"
total n kind=count
total miles kind=sum expr="length"
band pageheader height=30pt
  text x=0 y=0 w=3in h=14pt style=bold "Road List"
  text x=5in y=0 w=2.5in h=14pt align=right "Page {page} of {pages}"
end
band detail height=14pt
  field x=0 y=0 w=2in h=14pt expr="name" heading="Road Name"
  field x=4in y=0 w=1in h=14pt expr="length" format="9,999.99" align=right heading="Miles"
  field x=2.5in y=0 w=1in h=14pt expr="built" heading="Built"
  field x=5.5in y=0 w=0.5in h=14pt expr="paved" heading="Paved"
  field x=6in y=0 w=0.5in h=14pt expr="n" format="999"
end
band reportfooter height=14pt
  text x=0 y=0 w=2in h=14pt "Total miles"
  field x=4in y=0 w=1in h=14pt expr="miles" format="999,999.99" align=right
end
)";

class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream is a temporary that closes at the end of the statement, so the layout is fully on
    // disk before a run reads it.
    std::ofstream(dir_ / "roadlist.layout") << kListLayout;
    setLayoutFolderOverride(dir_);
    // The hook keeps a pointer to this fixture, so it has to be cleared in TearDown, before
    // opened_ is destroyed.
    hooks::setOpenFileHook([this](const QString& p) { opened_.push_back(p); });
  }
  void TearDown() override {
    setLayoutFolderOverride({});
    hooks::setOpenFileHook({});
    hooks::setPrintDialogHook({});
    hooks::setPreviewHook({});
  }
  // Row i is computed from i, so tests can work out what they expect: row 1 is ROAD 1, 1235.50
  // miles, built 2 February 1990, not paved. Months run 1 to 12 and days 1 to 28, which gives a
  // valid date in any month.
  static MemoryData roads(int n) {
    MemoryData d(xbase::TableSchema({FieldDef::character("NAME", 20), FieldDef::numeric("LENGTH", 8, 2),
                                     FieldDef::date("BUILT"), FieldDef::logical("PAVED")},
                                    xbase::TableVariant::Current));
    // Row 2 gets a name that looks like a formula, for the spreadsheet test; tests that look for a
    // road by name must use another row.
    for (int i = 1; i <= n; ++i)
      d.append({Value::character(i == 2 ? "=1+1" : "ROAD " + std::to_string(i)), Value::numeric(1234.5 + i),
                Value::ofDate(xbase::Date::fromYmd(1990, 1 + i % 12, 1 + i % 28)), Value::boolean(i % 2 == 0)});
    return d;
  }
  ReportRequest request(ReportOutput out, const std::string& file) {
    ReportRequest r;
    r.layout = "roadlist";
    r.output = out;
    r.filePath = (dir_ / file).string();
    r.creator = "Hartwell County Road Department";
    r.showProgress = false;
    return r;
  }
  testsupport::TempFolder folder_;
  // Initialised from folder_, so it has to stay declared after it.
  std::filesystem::path dir_ = folder_.fs();
  std::vector<QString> opened_;
};

TEST_F(Outputs, PdfHoldsThePagesCreatorAndSubject) {
  // 120 rows of 14pt take 1680pt, more than two letter pages of 792pt, so the report needs at
  // least three pages.
  MemoryData data = roads(120);
  ReportRequest req = request(ReportOutput::Pdf, "roads.pdf");
  req.filePath = "  " + req.filePath + "  ";  // the box's path is trimmed
  std::vector<std::pair<int, int>> progress;
  // Returning true lets the run go on; false would cancel it.
  req.progress = [&](int page, int pages) {
    progress.emplace_back(page, pages);
    return true;
  };
  ReportResult r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.records, 120);
  const auto pdf = dir_ / "roads.pdf";
  const std::string info = testing::pdfInfo(pdf);
  EXPECT_NE(info.find("Creator:         Hartwell County Road Department"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         Pdf Output"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Road List"), std::string::npos) << info;
  EXPECT_NE(info.find("Encrypted:       no"), std::string::npos) << info;  // notes, copying, editing, printing allowed
  EXPECT_EQ(testing::pdfPages(pdf), r.pages);
  ASSERT_GE(r.pages, 3);
  const std::string first = testing::pdfText(pdf, 1), last = testing::pdfText(pdf, r.pages);
  EXPECT_NE(first.find("Page 1 of " + std::to_string(r.pages)), std::string::npos) << first;
  // The blank after the number matters: without it ROAD 10 or ROAD 100 would match too.
  EXPECT_NE(first.find("ROAD 1 "), std::string::npos);
  EXPECT_NE(first.find("1,235.50"), std::string::npos);
  EXPECT_NE(last.find("ROAD 120"), std::string::npos);
  EXPECT_NE(last.find("Total miles"), std::string::npos);
  // The 7260 is 1 + 2 + ... + 120, or 120 * 121 / 2, the part that i adds to the lengths.
  EXPECT_NE(last.find("155,400.00"), std::string::npos) << last;  // 120 * 1234.5 + 7260
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toStdString(), pdf.string());
  // Progress: every page laid out, then every page written, each of the total.
  int written = 0;
  // Calls that carry the final page count are taken as the writing pass, and their pages must come
  // as 1, 2, 3 and so on. The count after the loop catches a pass that stops early or makes no
  // such calls.
  for (auto [page, pages] : progress) {
    if (pages == r.pages) {
      EXPECT_EQ(page, ++written);
    }
  }
  EXPECT_EQ(written, r.pages);
}

TEST_F(Outputs, PdfRefusesAnEmptyBoxOrAMissingFolderAndWritesNothing) {
  MemoryData data = roads(3);
  // Four bad names: empty, blanks that trim to nothing, a file in a folder that does not exist,
  // and a path that is itself a folder. They share one message.
  for (std::string path : {std::string(""), std::string("   "), (dir_ / "nofolder" / "x.pdf").string(), dir_.string()}) {
    SCOPED_TRACE(path);
    ReportRequest req = request(ReportOutput::Pdf, "");
    req.filePath = path;
    ReportResult r = runReport(req, data);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.toStdString(), "Please Enter a Valid Name of the PDF to Create");
  }
  // The run must not create the folder named in the path either.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nofolder"));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Outputs, FailedOrCancelledRunLeavesTheEarlierFile) {
  const auto pdf = dir_ / "keep.pdf";
  std::ofstream(pdf) << "earlier";
  MemoryData data = roads(200);
  ReportRequest req = request(ReportOutput::Pdf, "keep.pdf");
  // The test on pages lets the layout pass run through, so the cancel comes at the second page
  // written, when output has already begun.
  req.progress = [](int page, int pages) { return !(pages > 0 && page == 2); };  // cancel while writing
  ReportResult r = runReport(req, data);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  std::ifstream in(pdf);
  std::string s;
  std::getline(in, s);
  EXPECT_EQ(s, "earlier");

  std::ofstream(dir_ / "broken.layout") << "layout report\nband detail height=1in\n field x=0 y=0 w=1in h=1in expr=\"nosuch\"\nend\n";
  req = request(ReportOutput::Pdf, "keep.pdf");
  req.layout = "broken";
  r = runReport(req, data);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.toStdString().rfind("broken.layout:3: ", 0), 0u) << r.message.toStdString();
  req.layout = "missing";
  r = runReport(req, data);
  EXPECT_EQ(r.message.toStdString(), "The report layout \"missing\" cannot be found.");
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Outputs, SpreadsheetHasTheDetailFieldsAsTypedColumns) {
  MemoryData data = roads(5);
  ReportRequest req = request(ReportOutput::Xlsx, "Roadlist.xlsx");
  req.sheetName = "Roads";
  ReportResult r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.records, 5);
  // A cell reads as value|number format|type, the value as Python prints it; heading cells end in
  // an extra B.
  auto rows = testing::xlsxRows(dir_ / "Roadlist.xlsx");
  // The page header and the report footer add no rows, so the total of miles is absent here.
  ASSERT_EQ(rows.size(), 7u);  // sheet title, headings, 5 rows
  EXPECT_EQ(rows[0][0], "Roads");
  // Columns left to right by position; the heading is the field's heading, else its expression.
  std::vector<std::string> headings = {"'Road Name'|General|s|B", "'Built'|General|s|B", "'Miles'|General|s|B",
                                       "'Paved'|General|s|B", "'n'|General|s|B"};
  EXPECT_EQ(rows[1], headings);
  EXPECT_EQ(rows[2][0], "'ROAD 1'|General|s");
  EXPECT_EQ(rows[3][0], "'=1+1'|General|s") << "typed text must never become a formula";
  // Two rows stand above the data, so rows[2] is record 1: month 1 + 1, day 1 + 1.
  EXPECT_EQ(rows[2][1], "datetime.datetime(1990, 2, 2, 0, 0)|mm/dd/yyyy|d");
  EXPECT_EQ(rows[2][2], "1235.5|#,##0.00|n");
  EXPECT_EQ(rows[3][3], "True|General|b");
  EXPECT_EQ(rows[6][4], "5|0|n");  // the running count, a number
  ASSERT_EQ(opened_.size(), 1u);
}

TEST_F(Outputs, SpreadsheetThatFailsOnARecordLeavesNoFileBehind) {
  std::ofstream(dir_ / "badrow.layout")
      << "layout report\nband detail height=14pt\n field x=0 y=0 w=1in h=14pt expr=\"gone.name\"\nend\n";
  MemoryData data = roads(3);
  ReportRequest req = request(ReportOutput::Xlsx, "Bad.xlsx");
  req.layout = "badrow";
  ReportResult r = runReport(req, data);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message.toStdString().rfind("badrow.layout:3: ", 0), 0u) << r.message.toStdString();
  // The folder should hold just the two layouts, so a half-written workbook or a work file with
  // another extension would show up here.
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(e.path().extension().string(), ".layout") << e.path();
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Outputs, PrinterPrintsWhatTheDialogChose) {
  MemoryData data = roads(120);
  const auto printed = dir_ / "printed.pdf";
  // Stands in for the clerk: it turns the printer into a PDF file that can be read back, and true
  // means the dialog was accepted.
  hooks::setPrintDialogHook([&](QPrinter& p, QWidget*) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(printed.string()));
    return true;
  });
  ReportResult r = runReport(request(ReportOutput::Printer, ""), data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(testing::pdfPages(printed), r.pages);
  EXPECT_NE(testing::pdfText(printed, 1).find("ROAD 1 "), std::string::npos);
  EXPECT_TRUE(opened_.empty()) << "printing shows nothing on screen";

  // A dialog that is dismissed makes the run cancelled, with ok false as well.
  hooks::setPrintDialogHook([](QPrinter&, QWidget*) { return false; });
  r = runReport(request(ReportOutput::Printer, ""), data);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
}

TEST_F(Outputs, LandscapePageWithPicturesFromAPathField) {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(QString::fromStdString((dir_ / "sign.png").string())));
  std::ofstream(dir_ / "pics.layout") << "layout report\npage size=letter orientation=landscape margins=0.5in\n"
                                         "band detail height=1in\n"
                                         "  field x=0 y=0 w=3in h=12pt expr=\"gpspic\"\n"
                                         "  picture x=4in y=0 w=2in h=1in expr=\"gpspic\"\n"
                                         "end\n";
  MemoryData data(xbase::TableSchema({FieldDef::character("GPSPIC", 120)}, xbase::TableVariant::Current));
  data.append({Value::character((dir_ / "sign.png").string())});
  data.append({Value::character((dir_ / "missing.png").string())});  // a picture gone: its place stays empty
  data.append({Value::character("")});
  ReportRequest req = request(ReportOutput::Pdf, "pics.pdf");
  req.layout = "pics";
  ReportResult r = runReport(req, data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  const auto pdf = dir_ / "pics.pdf";
  // Letter turned on its side is 11 by 8.5 inches, at 72 points an inch 792 by 612.
  EXPECT_NE(testing::pdfInfo(pdf).find("792 x 612 pts"), std::string::npos) << testing::pdfInfo(pdf);
  const std::string images = testsupport::outputOf("pdfimages -list '" + pdf.string() + "'");
  int count = 0;
  // pdfimages lists one line per picture, with "image" as its type, so counting the word counts
  // the pictures. The RGB32 picture has no alpha channel that would add a mask.
  for (size_t p = images.find("image"); p != std::string::npos; p = images.find("image", p + 1)) ++count;
  EXPECT_EQ(count, 1) << images;
  EXPECT_EQ(r.records, 3);
}

TEST_F(Outputs, PreviewShowsEveryPage) {
  MemoryData data = roads(120);
  // No page count can be -1, so the test fails if the hook is not called or leaves early.
  int pagesShown = -1;
  const std::string picture = testsupport::picturePath("report-preview.png");
  hooks::setPreviewHook([&](QPrintPreviewDialog& dlg) {
    dlg.show();
    auto* view = dlg.findChild<QPrintPreviewWidget*>();
    // A failed ASSERT leaves just this lambda, not the test; pagesShown then stays -1 and the
    // check after the run fails as well.
    ASSERT_NE(view, nullptr);
    // The pages must be drawn before they can be counted.
    view->updatePreview();
    pagesShown = view->pageCount();
    dlg.grab().save(QString::fromStdString(picture));
    dlg.close();
  });
  ReportResult r = runReport(request(ReportOutput::Screen, ""), data);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(pagesShown, r.pages);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace report
