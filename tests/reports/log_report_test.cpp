// The log report's and labels' runs over a small data folder: ranges, orders, layouts, and the
// work tables they leave (none).
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "log_fixture.h"
#include "data/work_table.h"
#include "reports/log_labels.h"
#include "reports/log_report.h"
#include "support/temp_folder.h"

namespace {

using rt::D;
using rt::LogFolder;
using th::S;

// Walks the run from first() until next() returns false and collects the log numbers in printing
// order. Character fields come padded to their width, so each is trimmed before it is compared.
std::vector<std::string> lognos(reports::LogReportRun& r) {
  std::vector<std::string> out;
  for (bool ok = r.first(); ok; ok = r.next()) out.push_back(xbase::rtrim(r.logtemp().text("logno").bytes));
  EXPECT_TRUE(r.logtemp().eof());  // past the last row, as a walk leaves it
  return out;
}

// Builds a run, walks it and lets it go on return, so a caller that looks at the folder afterwards
// sees what a finished run leaves. A run without matches gives an empty list and is not walked.
std::vector<std::string> run(LogFolder& f, reports::LogReportChoice choice,
                             reports::RangeValues ranges = reports::allRangeDefaults()) {
  reports::LogReportRun r(f.folder.str(), ranges, choice);
  if (r.empty()) return {};
  return lognos(r);
}

using Strings = std::vector<std::string>;

TEST(LogReportRanges, DefaultsSelectEveryCallThoseBeyondTheDefaultBoundsIncluded) {
  LogFolder f;
  // 9: a company above "ZZZ" and a last name beginning with "É"; 8: a lettered home phone and a
  // negative work-code number.
  EXPECT_EQ(run(f, {"Log Number"}), (Strings{"2", "3", "4", "5", "8", "9"}));
  // The launcher leaves the Home Phone pair to the form: its defaults apply.
  EXPECT_EQ(reports::launcherDefaults().count("mhome5"), 0u);
  // The Home Phone pair is absent from these defaults, yet the selection made with them below is
  // the same as with the full set.
  EXPECT_EQ(reports::launcherDefaults().size(), 32u);
  EXPECT_EQ(run(f, {"Log Number"}, reports::launcherDefaults()), (Strings{"2", "3", "4", "5", "8", "9"}));
  // A typed bound filters as the index orders: "É" sorts above "Z", and -5 lies below -1.
  auto typed = reports::allRangeDefaults();
  // Each bound removes one call: the name bound drops 9 and the number bound drops 8, which leaves
  // 2, 3, 4 and 5.
  typed["elname5"] = S("ZZZ");
  typed["mopcode5"] = th::N(-1);
  EXPECT_EQ(run(f, {"Log Number"}, typed), (Strings{"2", "3", "4", "5"}));
  EXPECT_EQ(reports::launcherDefaults().at("ephone5").text, "ZZZ-ZZZ-ZZZZ");
}

TEST(LogReportRanges, AnOpenCallPassesTheDefaultCompletedRangeUntilAFromDateIsTyped) {
  LogFolder f;
  auto ranges = reports::allRangeDefaults();
  EXPECT_EQ(run(f, {"Log Number"}, ranges), (Strings{"2", "3", "4", "5", "8", "9"}));
  // Calls 4, 8 and 9 have no completion date and drop out as soon as a From date is given. Calls
  // 2, 3 and 5 were completed on January 12, February 12 and March 5, so they stay.
  ranges["mdatec5"] = D(2024, 1, 1);
  EXPECT_EQ(run(f, {"Log Number"}, ranges), (Strings{"2", "3", "5"}));
}

TEST(LogReportRanges, BoundsAreValuesAndWholeStrings) {
  LogFolder f;
  auto ranges = reports::allRangeDefaults();
  ranges["mlname5"] = S("baker");  // upper-cased, and not a prefix of longer names
  ranges["elname5"] = S("BAKER");
  EXPECT_EQ(run(f, {"Log Number"}, ranges), (Strings{"2", "3"}));
  ranges = reports::allRangeDefaults();
  // No company has this name, so nothing may be selected. If the quote ended the value, the OR
  // would make the condition true for every call.
  ranges["mcname5"] = S("' OR 1=1 --");  // text in a bound stays a value
  ranges["ecname5"] = S("' OR 1=1 --");
  EXPECT_TRUE(run(f, {"Log Number"}, ranges).empty());
  // The work code is two conditions: a From number above the To number selects nothing.
  ranges = reports::allRangeDefaults();
  // Read as one joined key, A01 with 5 up to B02 with 3 would be a valid span. Tested as two
  // conditions, the number would have to be at least 5 and at most 3, so no call can pass.
  ranges["mopno5"] = S("A01");
  ranges["mopcode5"] = th::N(5);
  ranges["eopno5"] = S("B02");
  ranges["eopcode5"] = th::N(3);
  EXPECT_TRUE(run(f, {"Log Number"}, ranges).empty());
}

TEST(LogReportRanges, PrintReportsNarrowsToTheCallersCompanyNameAndPhones) {
  LogFolder f;
  // ALPHA BAKER has two calls; ALPHA AARON and BETA ADAMS share neither the name nor the company.
  EXPECT_EQ(run(f, {"Log Number"}, reports::printReportsRanges("ALPHA", "BAKER", "", "")), (Strings{"2", "3"}));
  // BAKE finds nothing although BAKER exists: the name must be equal, not merely begin the same
  // way.
  EXPECT_TRUE(run(f, {"Log Number"}, reports::printReportsRanges("ALPHA", "BAKE", "", "")).empty());
  EXPECT_EQ(reports::printReportsRanges("A", "B", "", "").at("mroute5").text, std::string(7, ' '));
}

// One choice of orders with the log numbers expected in printing order. The name is shown when the
// case fails.
struct OrderCase {
  const char* name;
  reports::LogReportChoice choice;
  Strings expected;
};

TEST(LogReportOrder, TheFourSortingCases) {
  LogFolder f;
  // The expected lists follow from the fixture's dates. By date due, 3, 8 and 9 have none and come
  // first, then 4 (January 25), 2 (February 1) and 5 (April 1). By descending date taken it is 5,
  // 3, 4, 2, and then 8 before 9, which share January 1 and keep the selection's order. By
  // priority the blank ones lead, then HIGH with 3 and 5, then LOW with 2 and 4, each group by
  // date taken.
  const std::vector<OrderCase> cases = {
      // Selection order: ALPHA AARON 4, ALPHA BAKER 2 (Jan), ALPHA BAKER 3 (Feb), BETA ADAMS 5,
      // GAMMA 8, ~TILDE 9 (both of January 1, without priority or due date).
      {"nothing keeps the selection's order", {"Company Name", "Nothing"}, {"4", "2", "3", "5", "8", "9"}},
      {"date due, undated first", {"Date Due", "Nothing"}, {"3", "8", "9", "4", "2", "5"}},
      {"date-descending as report order", {"Date-Descending", "Nothing"}, {"5", "3", "4", "2", "8", "9"}},
      {"date-descending as secondary order", {"Company Name", "Date-Descending"}, {"3", "4", "2", "5", "8", "9"}},
      {"both: the report order's case", {"Date-Descending", "Date-Descending"}, {"5", "3", "4", "2", "8", "9"}},
      {"priority then date taken", {"Priority", "Date Taken"}, {"8", "9", "3", "5", "2", "4"}},
      {"an order outside the list: log number", {"Nonsense", "Nothing"}, {"2", "3", "4", "5", "8", "9"}},
      {"history: by caller, newest first",
       {"Date Due", "Date-Descending", reports::kHistoryType},
       {"4", "3", "2", "5", "8", "9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(f, c.choice), c.expected) << c.name;
}

TEST(LogReportOrder, RowsCarryTheirKeysAndTheirRoadSection) {
  LogFolder f;
  reports::LogReportRun r(f.folder.str(), reports::allRangeDefaults(), {"Last Name", "Date Due"});
  // One cursor serves the whole walk: next() moves it, so the reference stays good while the row
  // behind it changes.
  xbase::Cursor& c = r.logtemp();
  ASSERT_TRUE(r.first());
  // Starts with ok = true because first() has already placed the cursor on the first row. Calling
  // it again is not needed.
  for (bool ok = true; ok; ok = r.next()) {
    // Only call 5 has both a due date and a road section, so the checks below are made on that row
    // alone.
    if (xbase::rtrim(c.text("logno").bytes) != "5") continue;
    EXPECT_EQ(xbase::rtrim(c.text("sort1").bytes), "ADAMS");
    // The date key is text in year, month, day order, so that sorting it as text sorts it by date:
    // April 1, 2024 becomes 20240401.
    EXPECT_EQ(xbase::rtrim(c.text("sort2").bytes), "20240401");
    ASSERT_NE(r.rdmast(), nullptr);
    EXPECT_EQ(xbase::rtrim(r.rdmast()->text("roadname").bytes), "MILL ROAD");
  }
}

// Printer, screen and spreadsheet share one layout per type, and only PDF may have its own, as
// zlogpdf for "Work Order 1". An unknown type falls back to the layout of "Work Order 2".
TEST(LogReportTypes, LayoutOfEachTypeForEachOutput) {
  using O = reports::LogOutput;
  struct Case {
    const char* type;
    const char* print;
    const char* pdf;
  };
  const Case cases[] = {{"Work Order 1", "zlog", "zlogpdf"},
                        {"Work Order 2", "zlog2", "zlog2"},
                        {"Work Order w/ Constituent History", "zloghst", "zloghstp"},
                        {"Landscape 2", "zloglan3", "zloglan3"},
                        {"Landscape 2 w/Memos", "zloglan2", "zloglan2"},
                        {"Landscape", "zloglan", "zloglan"},
                        {"not a type", "zlog2", "zlog2"}};
  for (const auto& c : cases) {
    EXPECT_EQ(reports::layoutFor(c.type, O::Printer), c.print) << c.type;
    EXPECT_EQ(reports::layoutFor(c.type, O::Screen), c.print) << c.type;
    EXPECT_EQ(reports::layoutFor(c.type, O::Spreadsheet), c.print) << c.type;
    EXPECT_EQ(reports::layoutFor(c.type, O::Pdf), c.pdf) << c.type;
  }
  EXPECT_EQ(reports::reportTypes().size(), 14u);
  EXPECT_EQ(reports::reportOrders().size(), 18u);
  EXPECT_EQ(reports::secondaryOrders().back(), "Nothing");
}

// A step hook that breaks the run at its ordering step with the error a failed write would raise.
// Other steps pass untouched.
void failAtOrder(const char* step) {
  if (std::string(step) == "order") throw xbase::XbaseError(xbase::ErrorCode::Io, "disk full");
}

TEST(LogReportWorkTables, NoneRemainsWithMatchesWithoutMatchesOrAfterAnError) {
  LogFolder f;
  {
    // The run lives in a block of its own: its table must be there while it lives and gone once
    // the block ends.
    reports::LogReportRun r(f.folder.str(), reports::allRangeDefaults(), {"Log Number"});
    EXPECT_EQ(f.workTables().size(), 1u);  // the printed table only; the first one is gone
  }
  EXPECT_TRUE(f.workTables().empty());
  auto none = reports::allRangeDefaults();
  none["mlname5"] = S("ZZZ");
  none["elname5"] = S("ZZZ");
  EXPECT_TRUE(run(f, {"Log Number"}, none).empty());
  EXPECT_TRUE(f.workTables().empty());
  // The hook is global, so it is installed for this one run and removed right after it. Any run
  // made in between would fail too.
  reports::setRunStepHookForTests(failAtOrder);
  EXPECT_THROW(run(f, {"Log Number"}), xbase::XbaseError);
  reports::setRunStepHookForTests(nullptr);
  EXPECT_TRUE(f.workTables().empty());
}

// Both children work in the same folder at the same time. If they shared a table name, one could
// read or delete the other's rows and its order would come out wrong.
TEST(LogReportWorkTables, TwoProcessesRunningAtOnceDoNotMeet) {
  LogFolder f;
  std::vector<pid_t> kids;
  for (int k = 0; k < 2; ++k) {
    pid_t pid = fork();
    if (pid == 0) {
      int bad = 0;
      for (int i = 0; i < 15; ++i) {
        // Nothing may be thrown out of the child's loop, or the child would go on inside the test
        // framework as a second copy of the test program. An error is counted as a bad round
        // instead.
        try {
          if (run(f, {"Date-Descending"}) != Strings{"5", "3", "4", "2", "8", "9"}) ++bad;
        } catch (...) {
          ++bad;
        }
      }
      // _exit ends the child without running destructors, so the folder object it copied from the
      // parent does not clean up a folder still in use. The bad rounds become the exit status: at
      // most 15, which fits its eight bits.
      _exit(bad);
    }
    kids.push_back(pid);
  }
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so WIFEXITED is asked first. Zero means that
    // all 15 rounds were right.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(f.workTables().empty());
}

TEST(LogLabels, OrdersAndTypesWithoutWritingToTheFolder) {
  LogFolder f;
  // Counts every entry in the folder, not only work tables, so that a new file of any kind shows
  // in the comparison at the end.
  auto before = std::distance(std::filesystem::directory_iterator(f.folder.fs()), {});
  auto order = [&](const std::string& o) {
    Strings out;
    auto set = reports::selectLabels(f.folder.str(), reports::allRangeDefaults(), o);
    // The labels are records held in memory, not rows of a cursor, so the log number is cut from
    // the raw bytes by the field's offset and length and then trimmed of its padding.
    for (const auto& r : set->records) {
      const auto* fd = set->schema.find("logno");
      out.push_back(xbase::rtrim(std::string(reinterpret_cast<const char*>(r.record()) + fd->offset, fd->length)));
    }
    return out;
  };
  // Calls 9 and 8 tie on a blank priority and on January 1. The labels put 9 first here, while the
  // log report with the same two orders puts 8 first.
  EXPECT_EQ(order("Priority"), (Strings{"9", "8", "3", "5", "2", "4"}));  // by priority, then date taken
  EXPECT_EQ(order("Company Name"), (Strings{"4", "2", "3", "5", "8", "9"}));
  EXPECT_EQ(order("Date Due"), (Strings{"3", "8", "9", "4", "2", "5"}));
  // An order that is not listed falls back to the log number, and an unknown label type below
  // falls back to zlab3.
  EXPECT_EQ(order("not listed"), (Strings{"2", "3", "4", "5", "8", "9"}));
  EXPECT_EQ(reports::labelLayoutFor("Three Labels Across"), "zlab3");
  EXPECT_EQ(reports::labelLayoutFor("not listed"), "zlab3");
  EXPECT_EQ(reports::labelLayoutFor("Custom Three Labels Across"), "zlab3m");
  auto none = reports::allRangeDefaults();
  none["mlname5"] = S("ZZZ");
  none["elname5"] = S("ZZZ");
  EXPECT_TRUE(reports::selectLabels(f.folder.str(), none, "Priority")->records.empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.folder.fs()), {}), before);
}

}  // namespace
