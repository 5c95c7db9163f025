// The import of another data folder's calls: fresh left-aligned numbers, the selection by bounds,
// the refusals that change nothing, and the work table gone on every path.
#include "calllog/log_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/calllog_fixture.h"
#include "data/demo_data.h"
#include "data/work_table.h"

using namespace calllogtest;
namespace fs = std::filesystem;

namespace {

// Two folders take part: the inherited one is the data folder that receives calls, and src is the
// other folder they are read from.
struct ImportFolders : LogFolder {
  testsupport::TempFolder src{"cw_src"};

  std::string source(const std::vector<th::RowSpec>& rows) { return th::makeCatalogueTable(src.str(), "zlog", rows); }
  // Starts from open bounds, so a test narrows just the bound it sets itself.
  calllog::ImportSelection selection() {
    auto s = calllog::ImportSelection::open();
    s.folder = src.str();
    return s;
  }
  // Looks in the receiving data folder, not in src, for files named like a work table.
  bool workTablesLeft() const {
    for (const auto& e : fs::directory_iterator(root.fs()))
      if (data::isLeftoverTableFile(e.path().filename().string())) return true;
    return false;
  }
};

// The fixed date and work-order number let a test see that fields other than the log number come
// across, and that an empty date is a deliberate exception.
th::RowSpec call(const std::string& logno, const std::string& route = "M-12", const std::string& notes = "") {
  return {{{"logno", S(logno)}, {"route", S(route)}, {"date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 5, 1))},
           {"wonumber", S("W-7")}, {"notes", S(notes)}}};
}

}  // namespace

TEST(LogImport, NumbersFromTheCounterLeftAlignedInSourceOrder) {
  struct Case {
    std::string counter;
    std::vector<std::string> numbers;
    std::string counterAfter;
  };
  // The counter keeps its own format while the log gets the number without leading blanks: "  100"
  // yields "101" in the log and "  103" in the counter after three calls.
  for (const Case& c : {Case{"00100", {"00101", "00102", "00103"}, "00103"},
                        Case{"  100", {"101", "102", "103"}, "  103"}}) {
    ImportFolders f;
    f.make("zlog");
    f.make("kbrfparm", {{}});
    f.counter(c.counter);
    // The source numbers are out of sequence on purpose. The pothole note must land on the second
    // new record, which shows that calls are taken in record order and not sorted by their old
    // number.
    f.source({call("7"), call("3", "M-12", "pothole at the bridge"), call("9")});
    auto out = calllog::importLogRecords(f.data(), f.selection(), f.io);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(out.appended, 3u);
    EXPECT_EQ(th::column(f.path("zlog"), "logno"), c.numbers) << c.counter;
    auto log = th::openRead(f.path("zlog"));
    log->first();
    EXPECT_EQ(log->text("logno").bytes, padded(c.numbers[0], 10));  // left-aligned, unlike lognoass
    log->skip(1);
    EXPECT_EQ(log->memo("notes").bytes, "pothole at the bridge");
    EXPECT_EQ(xbase::rtrim(log->text("wonumber").bytes), "W-7");
    EXPECT_EQ(f.counterValue(), padded(c.counterAfter, 10));
    EXPECT_EQ(f.io.waited.back(), "     3 records have been appended");
    // The source folder is remembered once the import has completed; the tests of stopped imports
    // expect this field to stay blank.
    EXPECT_EQ(th::column(f.path("kbrfparm"), "filesel"), std::vector<std::string>{f.src.str()});
    EXPECT_FALSE(f.workTablesLeft());
  }
}

TEST(LogImport, SelectsByUpperCasedBoundsAndTakesAnEmptyDateOnlyUnderAnEmptyFrom) {
  ImportFolders f;
  f.make("zlog");
  f.counter("500");
  th::RowSpec undated{{{"logno", S("4")}, {"route", S("MAIN")}}};
  th::RowSpec gone = call("5", "MAIN");
  gone.deleted = true;  // marked deleted in the source: never imported
  // Against the bounds MAIN to MAIN, "main" passes once upper-cased, "~MAIN" and "OAK" lie above
  // the range, and the undated call passes because the From date is empty.
  f.source({call("1", "main"), call("2", "~MAIN"), call("3", "OAK"), undated, gone});
  auto s = f.selection();
  s.route1 = "MAIN";
  s.route2 = "MAIN";
  // No kbrfparm is made in this test, so the import also has to run without a table to keep its
  // selection in.
  EXPECT_EQ(calllog::importLogRecords(f.data(), s, f.io).appended, 2u);  // lower case meets the bounds
  EXPECT_EQ(th::column(f.path("zlog"), "route"), (std::vector<std::string>{"main", "MAIN"}));

  ImportFolders g;
  g.make("zlog");
  g.counter("500");
  g.source({call("1", "main"), call("2", "~MAIN"), undated});
  auto t = g.selection();
  // Only the From date is filled; the route bounds stay open. "~MAIN" still falls out, unlike in
  // the log browse, whose defaults let a route starting with "~" through.
  t.date1 = xbase::Date::fromYmd(2024, 1, 1);
  auto out = calllog::importLogRecords(g.data(), t, g.io);
  EXPECT_EQ(out.appended, 1u);  // "~" sorts above every "Z"; the undated call needs an empty From
  EXPECT_EQ(th::column(g.path("zlog"), "route"), std::vector<std::string>{"main"});
}

TEST(LogImport, FindsTheLogInAnyLetterCaseAndAppendsTheSameSourceTwice) {
  ImportFolders f;
  f.make("zlog");
  f.counter("00100");
  f.source({call("1"), call("2")});
  // Table, memo and index files are renamed together, so that they still belong to one another
  // under the new name.
  for (const char* ext : {"dbf", "fpt", "cdx"})
    fs::rename(f.src.file(std::string("zlog.") + ext), f.src.file(std::string("ZLOG.") + ext));
  auto s = f.selection();
  s.folder = f.src.path();  // no closing separator
  EXPECT_EQ(calllog::importLogRecords(f.data(), s, f.io).appended, 2u);
  // With a working counter the source's own numbers play no part, so a second run is not
  // recognised as a repeat and appends both calls again under new numbers.
  EXPECT_EQ(calllog::importLogRecords(f.data(), s, f.io).appended, 2u);
  EXPECT_EQ(th::column(f.path("zlog"), "logno"), (std::vector<std::string>{"00101", "00102", "00103", "00104"}));
}

TEST(LogImport, RefusalsChangeNothing) {
  ImportFolders f;
  f.make("zlog", {call("1")});
  f.make("kbrfparm", {{}});
  f.counter("00100");
  auto s = f.selection();
  s.folder = f.data();  // the data folder itself
  EXPECT_FALSE(calllog::importLogRecords(f.data(), s, f.io).ran);
  // Going up and back down again spells the same folder differently. Comparing the path texts
  // would miss it and the log would be imported into itself.
  s.folder = f.root.path() + "/../" + f.root.fs().filename().string();  // the same, spelt otherwise
  EXPECT_FALSE(calllog::importLogRecords(f.data(), s, f.io).ran);
  EXPECT_EQ(f.io.waited.size(), 2u);
  s.folder = f.src.str();  // no log there
  EXPECT_FALSE(calllog::importLogRecords(f.data(), s, f.io).ran);
  EXPECT_EQ(f.io.waited.back(), "ZLOG.DBF IS NOT FOUND IN " + f.src.str());

  std::string src = f.source({call("2")});
  th::HeldElsewhere exclusive([src] {
    // The cursor is static so that it outlives the lambda and keeps the source open exclusively
    // while the import is tried.
    static std::unique_ptr<xbase::Cursor> c;
    xbase::OpenOptions o;
    o.exclusive = true;
    c = xbase::Cursor::open(src, {}, o);
    return true;
  });
  ASSERT_TRUE(exclusive.opened());
  EXPECT_FALSE(calllog::importLogRecords(f.data(), s, f.io).ran);
  // After four refusals the log, the counter, the remembered folder and the folder's list of files
  // must be as they were before the first.
  EXPECT_EQ(th::column(f.path("zlog"), "logno"), std::vector<std::string>{"1"});
  EXPECT_EQ(f.counterValue(), padded("00100", 10));
  EXPECT_EQ(th::column(f.path("kbrfparm"), "filesel"), std::vector<std::string>{""});
  EXPECT_FALSE(f.workTablesLeft());
}

TEST(LogImport, WithoutACounterNumberKeepsSourceNumbersButNotOnesTheLogHolds) {
  ImportFolders f;
  f.make("zlog", {call("12")});
  f.counter("");
  f.source({call("11"), call("12"), call("13")});
  auto out = calllog::importLogRecords(f.data(), f.selection(), f.io);
  EXPECT_EQ(out.appended, 2u);
  // Call 12 was there first, and 11 and 13 are appended behind it. The clash costs one record and
  // a message, not the whole import.
  EXPECT_EQ(th::column(f.path("zlog"), "logno"), (std::vector<std::string>{"12", "11", "13"}));
  EXPECT_TRUE(f.io.saw("Log Number 12 is already in the Callward File - that record is not imported"));
  EXPECT_EQ(f.counterValue(), padded("", 10));
}

TEST(LogImport, ALockedCounterStopsTheImportAndTheCountIsStillShown) {
  ImportFolders f;
  f.make("zlog");
  f.make("kbrfparm", {{}});
  f.counter("00100");
  f.source({call("1"), call("2")});
  std::string counter = f.path("znumber");
  th::HeldElsewhere locker([counter] {
    static std::unique_ptr<xbase::Cursor> c;
    c = xbase::Cursor::open(counter);
    c->first();
    // The lock is held by the static cursor, and its result tells the parent whether the setup
    // worked.
    return c->lockRecord();
  });
  ASSERT_TRUE(locker.opened());
  auto out = calllog::importLogRecords(f.data(), f.selection(), f.io);
  // Unlike a refusal, this import did start, so ran is true while completed is false. The closing
  // count is shown even at zero.
  EXPECT_TRUE(out.ran);
  EXPECT_FALSE(out.completed);
  EXPECT_EQ(out.appended, 0u);
  EXPECT_EQ(f.io.waited.back(), "     0 records have been appended");
  EXPECT_TRUE(th::column(f.path("zlog"), "logno").empty());
  EXPECT_EQ(th::column(f.path("kbrfparm"), "filesel"), std::vector<std::string>{""});  // not kept
  EXPECT_FALSE(f.workTablesLeft());
}

TEST(LogImport, SelectionIsKeptInKbrfparmAndReadBack) {
  LogFolder f;
  f.make("kbrfparm", {{}});
  auto s = calllog::ImportSelection::open();
  EXPECT_EQ(s.rdname2, std::string(32, 'Z'));
  EXPECT_EQ(s.date2, xbase::Date::fromYmd(2099, 12, 31));
  s.folder = "/mnt/other/";
  s.twp1 = "ADA";
  ASSERT_TRUE(calllog::saveImportSelection(f.data(), s));
  auto back = calllog::loadImportSelection(f.data());
  EXPECT_EQ(back.folder, "/mnt/other/");
  EXPECT_EQ(back.twp1, "ADA");
  EXPECT_EQ(back.who2, std::string(30, 'Z'));
  // Backslashes become slashes, trailing blanks go and a closing separator is added, so a file
  // name can be appended directly.
  EXPECT_EQ(calllog::importSourceFolder("C:\\old\\data  "), "C:/old/data/");
}

TEST(LogImport, ANewDataFolderShipsOpenBoundsSoTheFirstImportSelectsEveryCall) {
  testsupport::TempFolder demo("cw_demo");
  data::createDemoDataFolder(demo.str());
  auto s = calllog::loadImportSelection(demo.str());
  auto open = calllog::ImportSelection::open();
  EXPECT_EQ(s.folder, "");
  EXPECT_EQ(s.date2, open.date2);
  EXPECT_EQ(s.rdname2, open.rdname2);
  EXPECT_EQ(s.logno2, open.logno2);
  // The From bound comes back as 30 blanks, not as an empty text, whereas the folder above comes
  // back empty.
  EXPECT_EQ(s.who1, std::string(30, ' '));
}

TEST(LogImport, ACounterThatRunsOutStopsPartwayAndCountsWhatWentIn) {
  ImportFolders f;
  f.make("zlog");
  f.make("kbrfparm", {{}});
  // One number is left: 9999999998 gives 9999999999, and the next would need eleven digits. The
  // first call stays in the log, so a stopped import is not undone.
  f.counter("9999999998");
  f.source({call("1"), call("2"), call("3")});
  auto out = calllog::importLogRecords(f.data(), f.selection(), f.io);
  EXPECT_FALSE(out.completed);
  EXPECT_EQ(out.appended, 1u);
  EXPECT_EQ(th::column(f.path("zlog"), "logno"), std::vector<std::string>{"9999999999"});
  EXPECT_TRUE(f.io.saw("The Last Log Number 9999999999 has no room for a next number in 10 characters - the import stops here"));
  EXPECT_EQ(f.io.waited.back(), "     1 records have been appended");
  EXPECT_EQ(th::column(f.path("kbrfparm"), "filesel"), std::vector<std::string>{""});
  EXPECT_FALSE(f.workTablesLeft());
}
