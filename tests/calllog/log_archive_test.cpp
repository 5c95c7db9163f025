// Archive and retrieval: completed calls move whole, memos included, the table they left is
// packed, and a table held anywhere else stops everything.
#include "calllog/log_archive.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"

using namespace calllogtest;
using xbase::Date;

namespace {

th::RowSpec call(const std::string& logno, Date dated, const std::string& notes = "", bool deleted = false) {
  return {{{"logno", S(logno)}, {"dated", xbase::Value::ofDate(dated)}, {"wonumber", S("WO-" + logno)},
           {"notes", S(notes)}},
          deleted};
}
const Date kMarch1 = Date::fromYmd(2024, 3, 1);

struct ArchiveFolder : LogFolder {
  ArchiveFolder() {
    make("zlog", {call("1", kMarch1, "culvert cleared"), call("2", Date::fromYmd(2024, 3, 10)), call("3", {}),
                  call("4", Date::fromYmd(1999, 6, 1)), call("5", kMarch1, "", true)});
    make("zloghist");
  }
  std::vector<std::string> log() const { return th::column(path("zlog"), "logno"); }
  std::vector<std::string> hist() const { return th::column(path("zloghist"), "logno"); }
};

}  // namespace

TEST(LogArchive, ArchivesCompletedCallsWithTheirMemosAndRetrievesThem) {
  ArchiveFolder f;
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->archive(kMarch1, f.io));  // on or before the date; an open call never
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(th::deletedCount(f.path("zlog")), 0u);
  EXPECT_EQ(f.hist(), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(th::column(f.path("zloghist"), "notes"), (std::vector<std::string>{"culvert cleared", ""}));
  EXPECT_EQ(f.io.shown.back(), "Updating Callward Files - Please do not interrupt");
  EXPECT_EQ(f.io.waited.back(), "Callward Records prior to 03/01/2024 have been archived.  Please Index Data Files ");
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->retrieve(kMarch1, f.io));
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_EQ(th::column(f.path("zlog"), "notes").back(), "culvert cleared");
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber").back(), "WO-1");
  EXPECT_EQ(f.hist(), std::vector<std::string>{"4"});
  EXPECT_EQ(f.io.waited.back(), "Callward Records beginning 03/01/2024 have been retrieved. Please Index Data Files ");
  // The log's index follows the moves.
  auto log = th::openRead(f.path("zlog"));
  log->setOrder("logno");
  EXPECT_TRUE(log->seek(xbase::Value::character("1")));
}

TEST(LogArchive, AnEmptyDateArchivesNothingButPacksAndRetrievesEverything) {
  ArchiveFolder f;
  f.make("zloghist", {call("8", {}), call("9", kMarch1)});
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->archive({}, f.io));
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(th::deletedCount(f.path("zlog")), 0u);
  EXPECT_EQ(f.io.waited.back(), "Callward Records prior to   /  /     have been archived.  Please Index Data Files ");
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->retrieve({}, f.io));
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "2", "3", "4", "8", "9"}));
  EXPECT_TRUE(f.hist().empty());
}

TEST(LogArchive, ATableHeldElsewhereOrOfOtherFieldsMovesNothing) {
  ArchiveFolder f;
  {
    th::HeldElsewhere other(f.path("zlog"));
    ASSERT_TRUE(other.opened());
    EXPECT_FALSE(calllog::LogArchive::open(f.data(), f.io));
    EXPECT_EQ(f.io.waited.back(), "zlog.dbf is in use by another workstation - close it there and try again");
  }
  {
    th::HeldElsewhere other(f.path("zloghist"));
    EXPECT_FALSE(calllog::LogArchive::open(f.data(), f.io));
  }
  th::makeTable(f.path("zloghist"), {xbase::FieldDef::character("logno", 10)}, {});
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->archive(kMarch1, f.io));
  }
  EXPECT_EQ(f.io.waited.back(), "The Callward File and its archive do not have the same fields - nothing was moved");
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(th::deletedCount(f.path("zlog")), 1u);
  EXPECT_TRUE(f.hist().empty());
}

// What a stopped run leaves (calls in both tables) is finished by the next run: a call the target
// holds whole is only removed from the table it leaves; one whose number the target holds for
// another call stays where it is, and the clerk is told.
TEST(LogArchive, ACallTheTargetHoldsIsNotCopiedAgain) {
  ArchiveFolder f;
  f.make("zloghist", {call("1", kMarch1, "culvert cleared"), call("4", Date::fromYmd(1999, 6, 1), "another call")});
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->archive(kMarch1, f.io));
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"2", "3", "4"}));
  EXPECT_EQ(f.hist(), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(th::column(f.path("zloghist"), "notes"), (std::vector<std::string>{"culvert cleared", "another call"}));
  EXPECT_EQ(f.io.waited.end()[-2], "Log Number 4 is already in zloghist for another call - left in zlog");
  EXPECT_EQ(f.io.waited.back(), "Callward Records prior to 03/01/2024 have been archived.  Please Index Data Files ");

  // The other way: the log already holds call 1 whole (a stopped retrieval), and one call stands
  // twice in the archive.
  f.make("zlog", {call("1", kMarch1, "culvert cleared")});
  f.make("zloghist", {call("1", kMarch1, "culvert cleared"), call("7", kMarch1, "x"), call("7", kMarch1, "x")});
  {
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->retrieve(kMarch1, f.io));
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "7"}));
  EXPECT_TRUE(f.hist().empty());
  EXPECT_EQ(f.io.waited.back(), "Callward Records beginning 03/01/2024 have been retrieved. Please Index Data Files ");
}
