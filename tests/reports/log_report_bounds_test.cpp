// A log report past the memory bounds of its order and of its pages (both then kept in work
// files) prints the pages the same report prints with everything held in memory.
#include <gtest/gtest.h>

#include "support/report_test_support.h"
#include "log_fixture.h"
#include "platform/report/paginator.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"
#include "reports/output/log_report_data.h"

namespace {

using rt::D;
using th::S;

// Calls whose orders tie often (few companies, names and dates), some with a memo, each on one
// of a few road sections.
void makeLog(const std::string& folder, int calls) {
  std::vector<th::RowSpec> rows;
  // One of the four companies is blank, so empty keys are sorted along with the others.
  const char* companies[] = {"ACME PAVING", "", "RIVER FARMS", "HILL CHURCH"};
  for (int i = 0; i < calls; ++i) {
    th::RowSpec r;
    // 7919 is prime and does not divide 1200, so the 1200 calls get 1200 different numbers in a
    // scattered order: i = 0, 1, 2 give 100000, 100719, 100238. A call count that is a multiple of
    // 7919 would make them repeat.
    r.fields = {{"logno", S(std::to_string(100000 + (i * 7919) % calls))},
                {"cname", S(companies[i % 4])},
                {"lname", S("NAME" + std::to_string(i % 37))},
                {"fname", S(i % 3 ? "ANN" : "BOB")},
                {"date", D(2020 + i % 5, 1 + i % 12, 1 + i % 28)},
                {"datedue", D(2021, 1 + i % 12, 1 + i % 20)},
                {"loccode", S("S" + std::to_string(i % 4))},
                {"callinst", S("POTHOLE NEAR MILE " + std::to_string(i % 50))}};
    // Every ninth call has a note, with 0 to 199 extra letters, so row heights vary and the page
    // breaks do not fall at a fixed row count.
    if (i % 9 == 0) r.fields.push_back({"notes", S("A longer note about call " + std::to_string(i) + ", which wraps " + std::string(size_t(i % 200), 'x'))});
    rows.push_back(std::move(r));
  }
  th::makeCatalogueTable(folder, "zlog", rows);
  std::vector<th::RowSpec> sections;
  // Only S0 to S2 get a section while the calls use S0 to S3, so one call in four has a road code
  // without a match.
  for (int s = 0; s < 3; ++s) sections.push_back({{{"loccode", S("S" + std::to_string(s))}, {"roadname", S("ROAD " + std::to_string(s))}}});
  th::makeCatalogueTable(folder, "rdmast", sections);
}

TEST(LogReportBounds, ARunPastItsMemoryBoundsPrintsTheSamePages) {
  testsupport::TempFolder folder("logbounds");
  makeLog(folder.str(), 1200);
  struct Case {
    const char* type;
    reports::LogReportChoice choice;
  };
  const Case cases[] = {
      {"One Line w/o Memos", {"Date-Descending", "Company Name", "One Line w/o Memos"}},
      {"Complete w/ Memos", {"Last Name", "Nothing", "Complete w/ Memos"}},
      {"history", {"Date Due", "Date-Descending", reports::kHistoryType}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Prints the case once and returns its page count and text. The bounds are set before the run
    // is built, because the sort is already done when sortSpilled is asked on the next line.
    auto print = [&](bool bounded) {
      if (bounded) {
        reports::setRowOrderMemoryForTests(8 << 10);
        report::setHeldPageBytesForTests(64 << 10);
      }
      reports::LogReportRun run(folder.str(), reports::allRangeDefaults(), c.choice);
      // Shows that the small bound really made the sort spill and that the other run stayed in
      // memory. Without it the two prints could agree simply by taking the same path.
      EXPECT_EQ(run.sortSpilled(), bounded);
      auto data = reports::logReportData(run);
      report::ReportRequest req;
      req.layout = reports::layoutFor(c.choice.reportType, reports::LogOutput::Pdf);
      req.filePath = folder.file(bounded ? "bounded.pdf" : "held.pdf");
      req.openAfter = false;
      req.showProgress = false;
      report::ReportResult r = report::runReport(req, *data);
      // Both bounds are reset for the next case, whose first print has to be held in memory again.
      reports::setRowOrderMemoryForTests(0);
      report::setHeldPageBytesForTests(0);
      EXPECT_TRUE(r.ok) << r.message.toStdString();
      EXPECT_EQ(r.records, 1200);
      return std::make_pair(r.pages, report::testing::pdfText(req.filePath));
    };
    auto held = print(false), bounded = print(true);
    // The comparison needs a report of some length, so that there are many pages to hold.
    EXPECT_GT(held.first, 20);
    EXPECT_EQ(bounded.first, held.first);
    // Compared inside EXPECT_TRUE, so a difference prints the short message and not the text of
    // both reports.
    EXPECT_TRUE(bounded.second == held.second) << "the pages differ";
    if (c.choice.reportType == reports::kHistoryType) {  // prints the road section, through the link
      EXPECT_NE(held.second.find("ROAD 1"), std::string::npos);
    }
  }
}

}  // namespace
