// The merge: the calls completed on the day asked, the letter of each through the report engine,
// the three questions, the document names, and the letters read back from their PDF.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "support/scripted_io.h"
#include "support/report_test_support.h"
#include "log_fixture.h"
#include "reports/log_merge.h"
#include "reports/output/letter_output.h"

namespace {

using rt::D;
using th::S;

// The completion day asked for. Calls 1 and 2 were completed on it, call 3 a day later, and call 4
// has no completion date.
const xbase::Date kDay = xbase::Date::fromYmd(2024, 5, 1);
// Two days after the completion day, so a letter dated with the wrong one of the two would be
// noticed.
const xbase::Date kRunDay = xbase::Date::fromYmd(2024, 5, 3);

// A log of four calls with outputs that record what was asked of them. Preview and print only note
// that they ran, while save really writes the letters to PDF so that they can be read back.
// Members are built in the order declared, so folder has to stay ahead of docs, which is made
// inside it.
struct MergeFixture {
  testsupport::TempFolder folder{"merge"};
  std::string docs = folder.sub("Documents");
  testing_io::ScriptedIo io;
  std::vector<std::string> calls;  // outputs run, in order
  // The names the user will type, taken from the front. When they run out, the question is
  // answered with nothing, as if it were cancelled.
  std::deque<std::optional<std::string>> names;
  std::vector<std::string> refusedShown;
  // The functions set in the constructor hold this fixture's address. A copy of the fixture would
  // therefore still record into the original.
  reports::MergeOutputs out;

  MergeFixture() {
    // Call 2 is entered before call 1, so letters in log-number order show that the merge did the
    // sorting.
    th::makeCatalogueTable(folder.str(), "zlog",
                           {{{{"logno", S("2")}, {"fname", S("ABE")}, {"lname", S("ALLEN")}, {"cname", S("ALLEN FARMS")},
                              {"dated", D(2024, 5, 1)}, {"contact", D(2024, 4, 28)}, {"ad1", S("1 MAIN ST")},
                              {"city", S("SPRINGFIELD")}, {"zip", S("44001")}, {"actions", S("125.50")}}},
                            {{{"logno", S("1")}, {"fname", S("BEA")}, {"lname", S("BROWN")}, {"dated", D(2024, 5, 1)},
                              {"contact", D(2024, 4, 30)}, {"actions", S("80.00")}}},
                            {{{"logno", S("3")}, {"fname", S("CAL")}, {"lname", S("CROSS")}, {"dated", D(2024, 5, 2)}}},
                            {{{"logno", S("4")}, {"fname", S("DON")}, {"lname", S("DOE")}}}});
    // An output reports its failure as text, and an empty string means success. The comma records
    // the call first and then yields that empty string.
    out.preview = [this](const reports::LabelSet&) { return calls.push_back("preview"), std::string(); };
    out.print = [this](const reports::LabelSet&) { return calls.push_back("print"), std::string(); };
    out.savePdf = [this](const reports::LabelSet& set, const std::string& path) {
      calls.push_back("save");
      auto r = reports::runLetters(set, report::ReportOutput::Pdf, path, nullptr, kRunDay, "MARY ADAMS");
      return r.ok ? std::string() : r.message.toStdString();
    };
    out.askName = [this](const std::string& refused) -> std::optional<std::string> {
      // Keeps the name refused just before this question, which is empty when the name is asked
      // for the first time.
      refusedShown.push_back(refused);
      if (names.empty()) return std::nullopt;
      auto n = names.front();
      names.pop_front();
      return n;
    };
  }
  // The day is passed as a function, as makeword asks for it itself. An empty optional stands for
  // a user who gives no day.
  std::string run(std::optional<xbase::Date> day = kDay) {
    return reports::makeword(folder.str(), docs, io, [day] { return day; }, out);
  }
  size_t files() const { return size_t(std::distance(std::filesystem::directory_iterator(docs), {})); }
};

// The page's lines as a reader sees them: blank ones dropped, each with its runs of blanks as one.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::istringstream words(l);
    std::string line;
    // Reading word by word skips runs of blanks of any length, and the words are joined again with
    // one blank.
    for (std::string w; words >> w;) line += (line.empty() ? "" : " ") + w;
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

TEST(LogMerge, OneLetterPerCallCompletedOnTheDayAskedInTheLettersOrder) {
  MergeFixture f;
  // The answers are used in the order of the questions: no to viewing, no to printing, yes to
  // saving.
  f.io.answers = {false, false, true};
  f.names = {std::string("letters")};
  const std::string saved = f.run();
  ASSERT_EQ(saved, f.docs + "letters.pdf");
  EXPECT_EQ(f.calls, (std::vector<std::string>{"save"}));
  ASSERT_EQ(report::testing::pdfPages(saved), 2);  // calls 1 and 2, by log number
  // Page 2 holds call 2, because call 1 comes first by log number.
  std::vector<std::string> page = linesOf(report::testing::pdfText(saved, 2));
  // Six lines at the head, at least one of text and two at the close make nine. With fewer, the
  // fixed positions read below would overlap or run past the end.
  ASSERT_GE(page.size(), 9u) << report::testing::pdfText(saved, 2);
  const std::vector<std::string> head(page.begin(), page.begin() + 6);
  // The date on top is the run day, not the completion day, and the greeting carries the call's
  // contact date.
  EXPECT_EQ(head, (std::vector<std::string>{"Friday, May 03, 2024", "ABE", "ALLEN", "ALLEN FARMS",
                                            "1 MAIN ST, SPRINGFIELD 44001", "Dear 04/28/2024:"}));
  EXPECT_EQ(page[page.size() - 2], "Thank you,");
  EXPECT_EQ(page.back(), "MARY ADAMS");
  std::string body;
  // Joins the lines between the head and the two closing ones with single blanks, so the text is
  // compared as a whole wherever the layout wraps it.
  for (size_t i = 6; i + 2 < page.size(); ++i) body += (body.empty() ? "" : " ") + page[i];
  // the call's actions after a dollar sign, in the first of three sentences
  EXPECT_EQ(body,
            "Congratulations on being one of our best customers, with purchases of $125.50 each month. Your "
            "maximum order amount has been increased to $2500.00. If you have any questions, please call us and we "
            "will be glad to answer them.");
  const std::string first = report::testing::pdfText(saved, 1);
  EXPECT_NE(first.find("BEA"), std::string::npos);
  EXPECT_NE(first.find("Dear 04/30/2024:"), std::string::npos) << first;
  // CAL's call was completed a day later, so that name must not turn up.
  EXPECT_EQ(first.find("CAL"), std::string::npos);
}

TEST(LogMerge, TheThreeQuestionsAndThreeNoLeaveNoFile) {
  MergeFixture f;
  // No answers are scripted here, so all three questions are asked and none leads to an output.
  EXPECT_EQ(f.run(), "");
  EXPECT_EQ(f.io.questions, (std::vector<std::string>{"Would you like to view the finished          document?",
                                                      "Print the document?", "Save the document?"}));
  EXPECT_EQ(f.io.titles, (std::vector<std::string>{"Switch to Word", "Print the merged document.",
                                                   "Enter the name to save the merged document."}));
  EXPECT_TRUE(f.calls.empty());
  EXPECT_EQ(f.files(), 0u);
}

TEST(LogMerge, AnExistingEmptyOrUnsafeNameIsAskedAgain) {
  MergeFixture f;
  f.io.answers = {true, true, true};
  // The user types a name without its extension, so "old" collides with the old.pdf put here.
  std::ofstream(f.docs + "old.pdf") << "x";
  f.names = {std::string("old"), std::string(""), std::string("../x"), std::string("new")};
  EXPECT_EQ(f.run(), f.docs + "new.pdf");
  EXPECT_EQ(f.calls, (std::vector<std::string>{"preview", "print", "save"}));
  // Four questions in all: the first has nothing refused, and each later one is given the name
  // just turned down, "old", then the empty name, then "../x". Only "new" is accepted.
  EXPECT_EQ(f.refusedShown, (std::vector<std::string>{"", "old", "", "../x"}));
  // The notice is given once, for the name that exists. The empty name and "../x" are asked again
  // without it.
  EXPECT_EQ(f.io.noticed, std::vector<std::string>{"Document already exists! Enter another                      file name."});
  EXPECT_EQ(f.io.shown.at(1), "Enter a name for the Word Document");
  // Had "../x" been accepted, x.pdf would lie in the folder above Documents, so that is where it
  // is looked for.
  EXPECT_FALSE(std::filesystem::exists(f.folder.file("x.pdf")));
  for (const char* bad : {"", "a/b", "a\\b", "..", ".hidden", "tab\there"})
    EXPECT_FALSE(reports::documentNameProblem(bad).empty()) << bad;
  EXPECT_TRUE(reports::documentNameProblem("Letters May 1").empty());
}

TEST(LogMerge, TheFirstFailureStopsWithOneMessage) {
  MergeFixture f;
  f.io.answers = {true, true, true};
  // Preview is the first output to run, so its error text must end the merge: one message carrying
  // that text, only the first question asked, and an empty result.
  f.out.preview = [](const reports::LabelSet&) { return std::string("no preview"); };
  EXPECT_EQ(f.run(), "");
  EXPECT_EQ(f.io.messages.size(), 1u);
  EXPECT_NE(f.io.messages[0].find("no preview"), std::string::npos);
  EXPECT_EQ(f.io.questions.size(), 1u);
  EXPECT_EQ(f.files(), 0u);
}

TEST(LogMerge, ADayWithoutACompletedCallOrNoDayAskesNothing) {
  MergeFixture f;
  EXPECT_EQ(f.run(xbase::Date::fromYmd(2003, 11, 12)), "");
  EXPECT_EQ(f.io.messages, std::vector<std::string>{"No call was completed on 11/12/2003 - there is no letter to write."});
  // Giving no day ends the merge silently. The message count below is still 1, the message of the
  // run before.
  EXPECT_EQ(f.run(std::nullopt), "");
  EXPECT_TRUE(f.io.questions.empty());
  EXPECT_EQ(f.io.messages.size(), 1u);
}

TEST(LogMerge, TheDateLine) {
  // The cases cover a one-digit day, printed with a leading zero, a two-digit one, the leap day of
  // 2000 and the last day of a year.
  const struct {
    xbase::Date day;
    const char* text;
  } cases[] = {{xbase::Date::fromYmd(2024, 5, 3), "Friday, May 03, 2024"},
               {xbase::Date::fromYmd(2003, 11, 12), "Wednesday, November 12, 2003"},
               {xbase::Date::fromYmd(2000, 2, 29), "Tuesday, February 29, 2000"},
               {xbase::Date::fromYmd(2023, 12, 31), "Sunday, December 31, 2023"}};
  for (const auto& c : cases) EXPECT_EQ(reports::letterDate(c.day), c.text);
}

}  // namespace
