/*
 * Checks the life of a work table on disk: choosing a free name, reserving it, recognising
 * leftovers, deleting a table with its companion files, renaming it over another table and
 * dropping its index. Names pass from one check to the next, as generated names must also satisfy
 * isLeftoverTableFile, so that cleanup can find what an export left behind. File names are mixed
 * in letter case throughout, because lookups must ignore case even where the file system does not.
 */
#include "data/work_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/data_cleanup.h"
#include "support/temp_folder.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/lock_scheme.h"

using namespace data;
namespace fs = std::filesystem;

using testsupport::TempFolder;

// A name is an underscore plus seven letters or digits. Creating a file for each name marks it as
// taken, so the later draws have to avoid a growing set.
TEST(WorkTable, FreshNamesFollowTheRuleAndAvoidTakenOnes) {
  TempFolder d;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string n = freshWorkTableName(d.str());
    ASSERT_EQ(n.size(), 8u);
    EXPECT_EQ(n[0], '_');
    for (char c : n.substr(1)) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << n;
    EXPECT_TRUE(isLeftoverTableFile(n + ".dbf"));
    EXPECT_TRUE(seen.insert(n).second);
    d.touch(n + ".DBF");  // taken, in another letter case
  }
  // The files are still there, so a new draw may not match one of the 200 names.
  for (const auto& n : seen) EXPECT_NE(freshWorkTableName(d.str()), n);
  std::string digits = freshDigitWorkTableName(d.str());
  ASSERT_EQ(digits.size(), 8u);
  for (char c : digits) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
}

// Unlike freshWorkTableName, which just returns a name, reserving also creates the file. That
// closes the gap in which two callers could pick the same name. A folder that does not exist
// raises an error.
TEST(WorkTable, ReservedNamesAreHeldByTheirFileAtOnce) {
  TempFolder d;
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string path = reserveWorkTable(d.str());
    EXPECT_TRUE(fs::exists(path)) << path;  // a second reservation cannot take it
    EXPECT_TRUE(isLeftoverTableFile(fs::path(path).filename().string()));
    EXPECT_TRUE(seen.insert(path).second);
  }
  EXPECT_THROW(reserveWorkTable(d.str() + "missing/"), xbase::XbaseError);
}

// A leftover starts with an underscore or a digit and ends in .dbf in whatever letter case.
// a_1.dbf fails on its first letter, and .dbf has no name before the extension.
TEST(WorkTable, LeftoverNames) {
  struct Case { const char* name; bool leftover; } cases[] = {
      {"_ab12cd3.dbf", true}, {"1234.dbf", true}, {"_X.DBF", true}, {"9roads.Dbf", true},
      {"zlog.dbf", false},    {"_ab12cd3.fpt", false}, {"_ab12cd3.cdx", false}, {"_ab12cd3.xlsx", false},
      {"a_1.dbf", false},     {".dbf", false},     {"_", false}};
  for (auto c : cases) EXPECT_EQ(isLeftoverTableFile(c.name), c.leftover) << c.name;
}

TEST(WorkTable, DeletesATableWithItsMemoAndIndexFiles) {
  TempFolder d;
  for (const char* f : {"_ab12cd3.dbf", "_AB12CD3.FPT", "_ab12cd3.cdx", "_ab12cd3.IDX", "_ab12cd3.xlsx", "_ab12cd4.fpt"}) d.touch(f);
  EXPECT_TRUE(deleteTableFiles(d.str() + "_ab12cd3.dbf"));
  for (const char* gone : {"_ab12cd3.dbf", "_AB12CD3.FPT", "_ab12cd3.cdx", "_ab12cd3.IDX"}) EXPECT_FALSE(d.has(gone)) << gone;
  EXPECT_TRUE(d.has("_ab12cd3.xlsx"));  // the workbook made from it stays
  EXPECT_TRUE(d.has("_ab12cd4.fpt"));
  EXPECT_EQ(withoutExtension("/d/_ab12cd3.dbf"), "/d/_ab12cd3");
}

// The target is asked for as roads.dbf but exists as ROADS.DBF. The new content must arrive under
// the existing spelling, memo file included; a second file in lower case would leave two tables
// whose names differ by case alone.
TEST(WorkTable, RenameOverReplacesTargetInItsOwnLetterCase) {
  TempFolder d;
  d.touch("ROADS.DBF", "old");
  d.touch("ROADS.FPT", "oldmemo");
  d.touch("_new1234.dbf", "new");
  d.touch("_new1234.fpt", "newmemo");
  renameTableOver(d.str() + "_new1234.dbf", d.str() + "roads.dbf");
  EXPECT_FALSE(d.has("roads.dbf"));
  EXPECT_FALSE(d.has("_new1234.dbf"));
  std::ifstream dbf(d.fs() / "ROADS.DBF"), fpt(d.fs() / "ROADS.FPT");
  std::string a, b;
  dbf >> a;
  fpt >> b;
  EXPECT_EQ(a, "new");
  EXPECT_EQ(b, "newmemo");
}

namespace {
// A table header of 32 bytes with the given flags byte, enough for the flag rewrite.
void writeHeader(const fs::path& p, uint8_t flags) {
  std::string h(32, '\0');
  h[0] = 0x30;
  h[28] = char(flags);
  std::ofstream(p, std::ios::binary) << h;
}
// Reads back the byte at offset 28, the same one writeHeader sets.
uint8_t flagsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string h(32, '\0');
  in.read(h.data(), 32);
  return uint8_t(h[28]);
}
}  // namespace

// Bit 0 marks the index: 0x07 without 0x01 leaves 0x06, so the other two flags survive. The index
// file is found although its name is in upper case.
TEST(RemCdx, ClearsTheFlagThenRemovesTheIndex) {
  TempFolder d;
  writeHeader(d.fs() / "zlog.dbf", 0x07);
  d.touch("ZLOG.CDX");
  EXPECT_EQ(RemCdx(d.str() + "zlog.dbf"), 0);
  EXPECT_EQ(flagsOf(d.fs() / "zlog.dbf"), 0x06);  // only the index bit goes
  EXPECT_FALSE(d.has("ZLOG.CDX"));
}

// A return of -1 means nothing was changed. The index file has to stay as well, since a table
// whose flag is still set expects it.
TEST(RemCdx, MissingOrOpenTableIsLeftAlone) {
  TempFolder d;
  d.touch("gone.cdx");
  EXPECT_EQ(RemCdx(d.str() + "gone.dbf"), -1);
  EXPECT_TRUE(d.has("gone.cdx"));

  // Another workstation holds the table open: its shared open lock blocks the rewrite.
  writeHeader(d.fs() / "zuser.dbf", 0x01);
  d.touch("zuser.cdx");
  auto other = xbase::openFile(d.str() + "zuser.dbf", xbase::OpenMode::ReadOnly);
  ASSERT_TRUE(other->tryLock(xbase::kOpenLockByte, 1, xbase::LockKind::Shared));
  EXPECT_EQ(RemCdx(d.str() + "zuser.dbf"), -1);
  EXPECT_EQ(flagsOf(d.fs() / "zuser.dbf"), 0x01);
  EXPECT_TRUE(d.has("zuser.cdx"));
  // Closing the handle gives up the lock, and the same call that was refused now succeeds.
  other.reset();
  EXPECT_EQ(RemCdx(d.str() + "zuser.dbf"), 0);
  EXPECT_FALSE(d.has("zuser.cdx"));
}
