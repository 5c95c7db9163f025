// The letter to the callers of calls completed on a date: its records, its questions, its
// document names, and the letters' PDF.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "../data/scripted_io.h"
#include "../platform/report/report_test_support.h"
#include "log_fixture.h"
#include "platform/report/report_runner.h"
#include "reports/log_merge.h"
#include "reports/output/label_data.h"

namespace {

using rt::D;
using th::S;

struct MergeFixture {
  testsupport::TempFolder folder{"merge"};
  std::string docs = folder.sub("Documents");
  testing_io::ScriptedIo io;
  std::vector<std::string> calls;  // outputs run, in order
  std::deque<std::optional<std::string>> names;
  std::vector<std::string> refusedShown;
  reports::MergeOutputs out;

  MergeFixture() {
    th::makeCatalogueTable(folder.str(), "zlog",
                           {{{{"logno", S("2")}, {"fname", S("ABE")}, {"lname", S("ALLEN")}, {"dated", D(2024, 5, 1)},
                              {"ad1", S("1 MAIN ST")}, {"city", S("SPRINGFIELD")}}},
                            {{{"logno", S("1")}, {"fname", S("BEA")}, {"lname", S("BROWN")}, {"dated", D(2024, 5, 1)}}},
                            {{{"logno", S("3")}, {"fname", S("CAL")}, {"lname", S("CROSS")}, {"dated", D(2024, 5, 2)}}},
                            {{{"logno", S("4")}, {"fname", S("DON")}, {"lname", S("DOE")}}}});
    out.preview = [this](const reports::LabelSet&) { return calls.push_back("preview"), std::string(); };
    out.print = [this](const reports::LabelSet&) { return calls.push_back("print"), std::string(); };
    out.savePdf = [this](const reports::LabelSet& set, const std::string& path) {
      calls.push_back("save");
      reports::LabelData data(set);
      report::ReportRequest req;
      req.layout = reports::kLetterLayout;
      req.filePath = path;
      req.openAfter = false;
      req.showProgress = false;
      auto r = report::runReport(req, data);
      return r.ok ? std::string() : r.message.toStdString();
    };
    out.askName = [this](const std::string& refused) -> std::optional<std::string> {
      refusedShown.push_back(refused);
      if (names.empty()) return std::nullopt;
      auto n = names.front();
      names.pop_front();
      return n;
    };
  }
  std::string run() {
    auto set = reports::mergeRecords(folder.str(), xbase::Date::fromYmd(2024, 5, 1));
    return reports::runMerge(*set, docs, io, out);
  }
  size_t files() const { return size_t(std::distance(std::filesystem::directory_iterator(docs), {})); }
};

TEST(LogMerge, OneLetterPerCallCompletedOnTheDateAsked) {
  MergeFixture f;
  f.io.answers = {false, false, true};
  f.names = {std::string("letters")};
  const std::string saved = f.run();
  ASSERT_EQ(saved, f.docs + "letters.pdf");
  EXPECT_EQ(f.calls, (std::vector<std::string>{"save"}));
  EXPECT_EQ(report::testing::pdfPages(saved), 2);
  const std::string first = report::testing::pdfText(saved, 1), second = report::testing::pdfText(saved, 2);
  EXPECT_NE(first.find("Dear BEA BROWN:"), std::string::npos) << first;  // log number order
  EXPECT_NE(second.find("Dear ABE ALLEN:"), std::string::npos) << second;
  EXPECT_NE(second.find("1 MAIN ST, SPRINGFIELD"), std::string::npos) << second;
  EXPECT_EQ(first.find("CAL"), std::string::npos);
}

TEST(LogMerge, ThreeNoLeaveNoFile) {
  MergeFixture f;
  EXPECT_EQ(f.run(), "");
  EXPECT_EQ(f.io.questions.size(), 3u);
  EXPECT_TRUE(f.calls.empty());
  EXPECT_EQ(f.files(), 0u);
}

TEST(LogMerge, AnExistingOrUnsafeNameIsAskedAgain) {
  MergeFixture f;
  f.io.answers = {true, true, true};
  std::ofstream(f.docs + "old.pdf") << "x";
  f.names = {std::string("old"), std::string("../x"), std::string("new")};
  EXPECT_EQ(f.run(), f.docs + "new.pdf");
  EXPECT_EQ(f.calls, (std::vector<std::string>{"preview", "print", "save"}));
  EXPECT_EQ(f.refusedShown, (std::vector<std::string>{"", "old", "../x"}));
  EXPECT_EQ(f.io.shown.at(0), "Document already exists! Enter another                      file name.");
  EXPECT_FALSE(std::filesystem::exists(f.folder.file("x.pdf")));
  for (const char* bad : {"", "a/b", "a\\b", "..", ".hidden", "tab\there"})
    EXPECT_FALSE(reports::documentNameProblem(bad).empty()) << bad;
  EXPECT_TRUE(reports::documentNameProblem("Letters May 1").empty());
}

TEST(LogMerge, TheFirstFailureStopsWithOneMessage) {
  MergeFixture f;
  f.io.answers = {true, true, true};
  f.out.preview = [](const reports::LabelSet&) { return std::string("no preview"); };
  EXPECT_EQ(f.run(), "");
  EXPECT_EQ(f.io.messages.size(), 1u);
  EXPECT_NE(f.io.messages[0].find("no preview"), std::string::npos);
  EXPECT_EQ(f.io.questions.size(), 1u);
  EXPECT_EQ(f.files(), 0u);
}

}  // namespace
