// Whole-table operations: pack and zap under exclusive use, copies to either variant (the older
// one refusing the types it cannot hold), append by field name, and the all-or-nothing
// installation of new files.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_support.h"
#include "xbase/error.h"
#include "xbase/table_files.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The date-time field stamp is what the older format cannot hold. Tests that copy the whole table
// to it rely on that refusal, and those that need a copy name their fields instead.
TableSchema logSchema() {
  return TableSchema({FieldDef::character("name", 8), FieldDef::numeric("qty", 7, 2), FieldDef::date("day"),
                      FieldDef::memo("notes"), FieldDef::dateTime("stamp")},
                     TableVariant::Current);
}

// Every value follows from the record number: record 4 has qty 6, day 4 January and a memo of 200
// letters 'e'. Because the number is also the day of January, n must not exceed 31. Records are
// filled before they are marked deleted, so a deleted one still has its values and memo.
std::string makeLog(const TempFolder& dir, int n, std::vector<int> deleted) {
  auto c = Cursor::create(dir.file("log.dbf"), logSchema());
  for (int i = 1; i <= n; ++i) {
    c->appendBlank();
    c->replace("name", Value::character("R" + std::to_string(i)));
    c->replace("qty", Value::numeric(i * 1.5));
    c->replace("day", Value::ofDate(Date::fromYmd(2024, 1, i)));
    c->replaceText("notes", std::string(size_t(50 * i), char('a' + i)));
    for (int d : deleted)
      if (d == i) c->deleteRecord();
  }
  return dir.file("log.dbf");
}

// Walks the cursor from its first record to its end, so it lists only what the cursor currently
// shows and leaves it past the last record.
std::vector<std::string> names(Cursor& c) {
  std::vector<std::string> out;
  for (bool ok = c.first(); ok; ok = c.skip()) out.push_back(rtrim(c.text("name").bytes));
  return out;
}

// Temporary files have a '~' in their names and the installation marker has ".swap", so finding
// neither means the operation tidied up after itself.
bool onlyTableFiles(const TempFolder& dir) {
  for (const auto& e : fs::directory_iterator(dir.path())) {
    std::string n = e.path().filename().string();
    if (n.find('~') != std::string::npos || n.find(".swap") != std::string::npos) return false;
  }
  return true;
}

}  // namespace

TEST(TableOps, PackRemovesDeletedRecordsAndKeepsEveryOtherRecordAndMemo) {
  TempFolder dir;
  std::string path = makeLog(dir, 6, {2, 5});
  {
    // The shared cursor lives only in this block. Were it still open, the exclusive open below
    // would fail.
    auto shared = Cursor::open(path);
    EXPECT_THROW(shared->pack(), XbaseError);  // needs exclusive use
  }
  uint64_t memoBefore = fs::file_size(dir.file("log.fpt"));
  auto c = Cursor::open(path, {}, exclusiveOpen());
  c->pack();
  EXPECT_EQ(c->recordCount(), 4u);
  // With deleted records shown, R2 and R5 would appear if pack had only hidden them, so the list
  // proves they were removed.
  c->setShowDeleted(true);
  EXPECT_EQ(names(*c), (std::vector<std::string>{"R1", "R3", "R4", "R6"}));
  // Record 3 is now the former record 4, hence 4 * 50 = 200 letters 'e' and 4 * 1.5 = 6. The memo
  // pointers must have followed the records into the new memo file.
  ASSERT_TRUE(c->gotoRecord(3));
  EXPECT_EQ(c->memo("notes").bytes, std::string(200, 'e'));
  EXPECT_DOUBLE_EQ(c->number("qty"), 6);
  EXPECT_LT(fs::file_size(dir.file("log.fpt")), memoBefore);
  EXPECT_TRUE(Cursor::inUse(path));  // the packed files are still held exclusively
  EXPECT_THROW(Cursor::open(path), XbaseError);
  c->appendBlank();  // and the cursor works on them
  EXPECT_EQ(c->recno(), 5u);
  // The exclusive cursor has to close before the table is read by the engine's dump and by the
  // Python reader, which must agree on the live records.
  c.reset();
  EXPECT_TRUE(onlyTableFiles(dir));
  EXPECT_EQ(engineDump(path).live, pythonDump("dbfread", path).live);
}

TEST(TableOps, ZapEmptiesTableAndMemoFile) {
  TempFolder dir;
  std::string path = makeLog(dir, 3, {});
  auto c = Cursor::open(path, {}, exclusiveOpen());
  c->zap();
  EXPECT_EQ(c->recordCount(), 0u);
  EXPECT_TRUE(c->eof());
  // 512 bytes is the memo file's header alone, so no block of the old memos remains.
  EXPECT_EQ(fs::file_size(dir.file("log.fpt")), 512u);
  c->appendBlank();
  c->replaceText("notes", "after zap");
  c.reset();
  auto r = Cursor::open(path);
  ASSERT_TRUE(r->first());
  EXPECT_EQ(r->memo("notes").bytes, "after zap");
  EXPECT_EQ(r->recordCount(), 1u);
}

TEST(TableOps, CopyToTheOlderFormatRefusesTypesItCannotHoldNamingTheField) {
  TempFolder dir;
  auto c = Cursor::open(makeLog(dir, 2, {}));
  // A plain EXPECT_THROW could not look at the error, and the test needs both its code and the
  // field name in its text. FAIL() catches a copy that goes through.
  try {
    c->copyTo(dir.file("old.dbf"), TableVariant::Legacy);
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Unsupported);
    EXPECT_NE(std::string(e.what()).find("STAMP"), std::string::npos) << e.what();
  }
  // The refusal must come before the target is created, or must take it away again.
  EXPECT_FALSE(fs::exists(dir.file("old.dbf")));
}

TEST(TableOps, CopyToEitherVariantTakesVisibleRecordsChosenFieldsAndMemos) {
  TempFolder dir;
  auto c = Cursor::open(makeLog(dir, 5, {4}));
  ASSERT_TRUE(c->gotoRecord(2));
  // Of five records, R4 is deleted and R3 fails the predicate, which leaves R1, R2 and R5.
  Predicate notThree = Predicate::compare("name", CompareOp::Ne, Value::character("R3"));
  c->copyTo(dir.file("Old.DBF"), TableVariant::Legacy, &notThree, {"notes", "name", "day"});
  EXPECT_EQ(c->recno(), 2u);  // the source stays where it stood
  // The copy was asked for as Old.DBF and is opened as old.dbf, so a difference in case must still
  // lead to the same table.
  auto old = Cursor::open(dir.file("old.dbf"));
  EXPECT_EQ(old->variant(), TableVariant::Legacy);
  ASSERT_EQ(old->schema().fieldCount(), 3u);
  // The copy's fields stand in the order of the chosen list, not in that of the source, where name
  // comes first.
  EXPECT_EQ(old->schema().field(0).name, "NOTES");
  EXPECT_EQ(names(*old), (std::vector<std::string>{"R1", "R2", "R5"}));
  // The third record of the copy is R5, with 5 * 50 = 250 letters 'f' and the fifth of January.
  ASSERT_TRUE(old->gotoRecord(3));
  EXPECT_EQ(old->memo("notes").bytes, std::string(250, 'f'));
  EXPECT_EQ(old->date("day"), Date::fromYmd(2024, 1, 5));
  old.reset();
  c->copyTo(dir.file("cur.dbf"), TableVariant::Current);
  auto cur = Cursor::open(dir.file("cur.dbf"));
  EXPECT_EQ(cur->recordCount(), 4u);
  EXPECT_EQ(engineDump(dir.file("cur.dbf")).live, pythonDump("dbf", dir.file("cur.dbf")).live);
  {
    // A target that is open, even shared, must not be replaced under its user.
    auto busy = Cursor::open(dir.file("cur.dbf"));
    EXPECT_THROW(c->copyTo(dir.file("cur.dbf"), TableVariant::Current), XbaseError);
  }
}

TEST(TableOps, AppendFromTakesFieldsByNameAndRefusesValuesThatDoNotFit) {
  TempFolder dir;
  auto src = Cursor::open(makeLog(dir, 3, {2}));
  // The fields differ in order, width and type to show the matching goes by name: extra has no
  // source and stays blank, stamp has no target and is dropped, and the date becomes the text
  // "20240101".
  auto dst = Cursor::create(dir.file("dst.dbf"),
                            TableSchema({FieldDef::numeric("qty", 6, 1), FieldDef::character("name", 2),
                                         FieldDef::character("extra", 3), FieldDef::memo("notes"),
                                         FieldDef::character("day", 8)},
                                        TableVariant::Legacy),
                            createAs(TableVariant::Legacy));
  EXPECT_EQ(dst->appendFrom(*src), 2u);  // the deleted record stays behind
  ASSERT_TRUE(dst->first());
  EXPECT_EQ(dst->text("name").bytes, "R1");
  EXPECT_DOUBLE_EQ(dst->number("qty"), 1.5);
  EXPECT_EQ(dst->text("extra").bytes, "   ");
  EXPECT_EQ(dst->text("day").bytes, "20240101");
  EXPECT_EQ(dst->memo("notes").bytes, std::string(50, 'b'));
  ASSERT_TRUE(dst->skip());
  // The second appended record is R3, as R2 was deleted: 3 * 1.5 = 4.5.
  EXPECT_DOUBLE_EQ(dst->number("qty"), 4.5);

  // Three characters with two decimals leave no room for 1.50, which needs four, so the very first
  // record does not fit.
  auto narrow = Cursor::create(dir.file("narrow.dbf"), TableSchema({FieldDef::numeric("qty", 3, 2)}, TableVariant::Legacy),
                               createAs(TableVariant::Legacy));
  std::string before = readAll(dir.file("narrow.dbf"));
  try {
    narrow->appendFrom(*src);
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_NE(std::string(e.what()).find("QTY"), std::string::npos) << e.what();
  }
  EXPECT_EQ(narrow->recordCount(), 0u);
  // The append is all or nothing: after the refusal the file is the same byte for byte, not just
  // the record count.
  EXPECT_EQ(readAll(dir.file("narrow.dbf")), before);
}

TEST(TableOps, AnInterruptedInstallationIsFinishedByTheNextOpenOrIgnoredBeforeItsMarker) {
  TempFolder dir;
  std::string path = makeLog(dir, 2, {});
  {
    // The new files are copied while both records are live, and R1 is deleted in the old table
    // only afterwards. From then on R2 alone means the old files, R1 and R2 the new ones.
    auto c = Cursor::open(path);
    c->copyTo(dir.file("new.dbf"), TableVariant::Current);
  }
  {
    auto w = Cursor::open(path, {}, exclusiveOpen());
    ASSERT_TRUE(w->first());
    w->deleteRecord();  // the old table differs from the new files
  }
  // As a pack killed after its marker: new files under temporary names, the marker durable.
  fs::rename(dir.file("new.dbf"), dir.file("log.dbf.new~"));
  fs::rename(dir.file("new.fpt"), dir.file("log.fpt.new~"));
  // Each line gives a temporary name and the name it is to take, the memo file before the table.
  // The closing "end" line tells a whole marker from one cut short.
  auto marker = [&](bool complete) {
    writeAll(swapMarkerPath(path), "R\t" + dir.file("log.fpt.new~") + "\t" + dir.file("log.fpt") + "\nR\t" +
                                       dir.file("log.dbf.new~") + "\t" + path + "\n" + (complete ? "end\n" : ""));
  };
  marker(false);  // a marker cut short was never made durable: the old files stand
  OpenOptions readOnly;
  readOnly.readOnly = true;  // a reader leaves the new files to the next writer
  EXPECT_EQ(names(*Cursor::open(path, {}, readOnly)), (std::vector<std::string>{"R2"}));
  // The incomplete marker is gone even after a read-only open. The temporary files must outlast
  // it, since the complete marker written next names them again.
  EXPECT_FALSE(fs::exists(swapMarkerPath(path)));
  marker(true);
  // This writable open finishes the installation before it reads, so the cursor already sees the
  // new table and its memo file.
  auto c = Cursor::open(path);
  EXPECT_EQ(names(*c), (std::vector<std::string>{"R1", "R2"}));
  ASSERT_TRUE(c->first());
  EXPECT_EQ(c->memo("notes").bytes, std::string(50, 'b'));
  EXPECT_FALSE(fs::exists(swapMarkerPath(path)));
}

TEST(TableOps, CreateRefusesToReplaceATableInUse) {
  TempFolder dir;
  std::string path = makeLog(dir, 1, {});
  auto open = Cursor::open(path);
  // LOG.dbf differs from the open log.dbf only in case, and creating it must be refused all the
  // same.
  EXPECT_THROW(Cursor::create(dir.file("LOG.dbf"), logSchema()), XbaseError);
  EXPECT_EQ(open->recordCount(), 1u);
}
