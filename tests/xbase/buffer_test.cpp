// Buffering: optimistic row and table buffering between sessions, conflicts that write nothing,
// revert of every pending change, and appended records taking their final numbers at commit.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/table.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// Makes b.dbf with n records, "R1" with "memo 1", "R2" with "memo 2" and so on, and leaves qty
// blank, which later checks rely on. The creating cursor is gone on return, so the tests open the
// table afresh; n = 0 gives an empty table.
std::string makeTable(const TempFolder& dir, int n) {
  auto c = Cursor::create(dir.file("b.dbf"), TableSchema({FieldDef::character("name", 8), FieldDef::numeric("qty", 5),
                                                           FieldDef::memo("notes")},
                                                          TableVariant::Legacy));
  for (int i = 1; i <= n; ++i) {
    c->appendBlank();
    c->replace("name", Value::character("R" + std::to_string(i)));
    c->replaceText("notes", "memo " + std::to_string(i));
  }
  return dir.file("b.dbf");
}

// A .dbf whose writes fail while `failing` is set; other files write as usual.
class FailingDbf final : public WrappedFile {
 public:
  // The flag is held by pointer and read at each write, so a test can switch failures on and off
  // while the table stays open. It must outlive the files that point to it.
  FailingDbf(std::unique_ptr<FileHandle> f, const bool* failing) : WrappedFile(std::move(f)), failing_(failing) {}
  void writeAt(uint64_t o, const void* b, size_t n) override {
    // Thrown before the wrapped file is touched, so a failed write leaves no part of itself
    // behind.
    if (*failing_) throw XbaseError(ErrorCode::Io, "the disk is full");
    f_->writeAt(o, b, n);
  }

 private:
  const bool* failing_;
};

}  // namespace

// The parameter is the buffering mode; each test of this suite runs once with row and once with
// table buffering.
class TwoSessions : public ::testing::TestWithParam<Buffering> {};

TEST_P(TwoSessions, SecondCommitReportsTheConflictAndTheFirstValueStands) {
  TempFolder dir;
  std::string path = makeTable(dir, 3);
  DataSession one, two;
  Cursor& a = one.open(path, "b", buffered(GetParam()));
  Cursor& b = two.open(path, "b", buffered(GetParam()));
  ASSERT_TRUE(a.gotoRecord(2));
  ASSERT_TRUE(b.gotoRecord(2));
  // Both cursors take their copy of record 2 before either commits, which is what makes the second
  // commit stale.
  a.replace("name", Value::character("FIRST"));
  b.replace("name", Value::character("SECOND"));
  b.replaceText("notes", "second's memo");
  // The other session's edit is still in its buffer, so the file gives nothing to notice yet.
  EXPECT_FALSE(b.changedElsewhere());
  one.commitAll();
  EXPECT_TRUE(b.changedElsewhere());  // what the commit is about to find, told beforehand
  try {
    two.commitAll();
    FAIL() << "no conflict reported";
  } catch (const XbaseError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Conflict);
    EXPECT_NE(std::string(e.what()).find("changed by another workstation"), std::string::npos) << e.what();
  }
  // A refused commit keeps the edits; it is up to the caller to revert or rebase them.
  EXPECT_TRUE(b.hasPendingChanges());
  auto check = Cursor::open(path);
  ASSERT_TRUE(check->gotoRecord(2));
  EXPECT_EQ(rtrim(check->text("name").bytes), "FIRST");
  // The refused commit also changed a memo, so the stored one is checked along with the record's
  // fields.
  EXPECT_EQ(check->memo("notes").bytes, "memo 2");
  b.revert();
  // Reverting shows the record as the file has it now, with the other session's value, not the
  // "R2" that b read at first.
  EXPECT_EQ(rtrim(b.text("name").bytes), "FIRST");
}

TEST_P(TwoSessions, AfterAConflictRebasingWritesOverTheOtherWorkstationsChange) {
  TempFolder dir;
  std::string path = makeTable(dir, 2);
  auto a = Cursor::open(path, {}, buffered(GetParam()));
  auto b = Cursor::open(path, {}, buffered(GetParam()));
  ASSERT_TRUE(a->gotoRecord(2));
  ASSERT_TRUE(b->gotoRecord(2));
  a->replace("qty", Value::numeric(7));
  a->replaceText("notes", "a's memo");
  b->replace("name", Value::character("OTHER"));
  b->commit();
  // The two edits touch different fields, a's qty and notes against b's name, and still clash:
  // under buffering a conflict is judged by record, not by field.
  EXPECT_THROW(a->commit(), XbaseError);
  // Rebasing keeps the pending edit but takes the record as it now stands in the file as the state
  // to compare with, so the same commit then goes through.
  a->rebasePending();
  EXPECT_FALSE(a->changedElsewhere());
  a->commit();
  auto check = Cursor::open(path);
  ASSERT_TRUE(check->gotoRecord(2));
  EXPECT_EQ(rtrim(check->text("name").bytes), "R2");  // the whole record as this edit had it
  EXPECT_EQ(check->number("qty"), 7);
  EXPECT_EQ(check->memo("notes").bytes, "a's memo");
}

TEST_P(TwoSessions, AMemoChangedElsewhereInItsOwnBlocksIsAConflict) {
  TempFolder dir;
  std::string path = makeTable(dir, 1);
  auto a = Cursor::open(path, {}, buffered(GetParam()));
  auto b = Cursor::open(path, {}, buffered(GetParam()));
  // A freshly opened cursor stands on the first record, so no positioning is needed.
  a->replaceText("notes", "memo A");  // fits the old blocks: the record bytes do not change
  b->replaceText("notes", "memo B");
  a->commit();
  // "memo A" is as long as "memo 1" and name and qty are untouched, so comparing record bytes
  // would find no difference; the memo's text has to be compared as well.
  EXPECT_TRUE(b->changedElsewhere());
  EXPECT_THROW(b->commit(), XbaseError);
  auto check = Cursor::open(path);
  EXPECT_EQ(check->memo("notes").bytes, "memo A");
}

// The generator turns the mode into the last part of the test's name, as in
// "Modes/TwoSessions.X/Table".
INSTANTIATE_TEST_SUITE_P(Modes, TwoSessions, ::testing::Values(Buffering::Row, Buffering::Table),
                         [](const auto& i) { return i.param == Buffering::Row ? "Row" : "Table"; });

TEST(Buffering, UnbufferedReplaceKeepsAnotherWorkstationsChangeToOtherFields) {
  TempFolder dir;
  std::string path = makeTable(dir, 1);
  auto a = Cursor::open(path), b = Cursor::open(path);
  b->replace("qty", Value::numeric(7));  // a still shows the old image
  // Were the whole stale image written here, qty would go back to blank. The stored 7 shows that
  // the other fields are taken from the file at the time of the write.
  a->replace("name", Value::character("MINE"));
  auto check = Cursor::open(path);
  EXPECT_EQ(rtrim(check->text("name").bytes), "MINE");
  EXPECT_DOUBLE_EQ(check->number("qty"), 7);
}

TEST(Buffering, ACommitWithOneConflictWritesNoneOfItsRecords) {
  TempFolder dir;
  std::string path = makeTable(dir, 3);
  auto a = Cursor::open(path, {}, buffered(Buffering::Table));
  auto other = Cursor::open(path);
  // Three changes are pending in one commit: edits of records 1 and 3 and an append. Record 3
  // alone gets a conflict, from a deletion made elsewhere, yet neither record 1 nor the append may
  // be written.
  ASSERT_TRUE(a->gotoRecord(1));
  a->replace("qty", Value::numeric(1));
  ASSERT_TRUE(a->gotoRecord(3));
  a->replace("qty", Value::numeric(3));
  a->appendBlank();
  a->replace("name", Value::character("NEW"));
  ASSERT_TRUE(other->gotoRecord(3));
  other->deleteRecord();
  // Read after the other cursor's deletion, so a difference found later can come from the refused
  // commit alone.
  std::string before = readAll(path), memoBefore = readAll(dir.file("b.fpt"));
  EXPECT_THROW(a->commit(), XbaseError);
  EXPECT_EQ(readAll(path), before);
  // The memo file is compared too, since a commit that stopped halfway could have left text there.
  EXPECT_EQ(readAll(dir.file("b.fpt")), memoBefore);
}

TEST(Buffering, RevertDiscardsEveryChangeAppendedRecordsIncluded) {
  TempFolder dir;
  std::string path = makeTable(dir, 2);
  std::string before = readAll(path);
  auto a = Cursor::open(path, {}, buffered(Buffering::Table));
  ASSERT_TRUE(a->gotoRecord(1));
  a->replace("name", Value::character("EDITED"));
  a->appendBlank();
  a->replaceText("notes", "new memo");
  a->appendBlank();
  // Two records in the file and two pending appends make four; both the number and the count
  // include what is not yet written.
  EXPECT_EQ(a->recno(), 4u);
  EXPECT_EQ(a->recordCount(), 4u);
  std::vector<std::string> seen;  // the cursor itself sees its pending records
  for (bool ok = a->first(); ok; ok = a->skip()) seen.push_back(rtrim(a->text("name").bytes));
  // Both appended records have a blank name; the first of them was given a memo and nothing else.
  EXPECT_EQ(seen, (std::vector<std::string>{"EDITED", "R2", "", ""}));
  EXPECT_EQ(readAll(path), before);  // nothing reached the file
  a->revert();
  EXPECT_FALSE(a->hasPendingChanges());
  // The two provisional records are gone from the count, 4 back to 2.
  EXPECT_EQ(a->recordCount(), 2u);
  ASSERT_TRUE(a->gotoRecord(1));
  EXPECT_EQ(rtrim(a->text("name").bytes), "R1");
  EXPECT_EQ(readAll(path), before);
}

TEST(Buffering, ARefusedFirstChangeLeavesNothingPending) {
  TempFolder dir;
  std::string path = makeTable(dir, 1);
  auto a = Cursor::open(path, {}, buffered(Buffering::Table));
  ASSERT_TRUE(a->gotoRecord(1));
  // 1e9 needs ten digits and qty is five wide, so the value is refused. This is the first change
  // to the record, and the refusal must not leave an empty edit behind.
  EXPECT_THROW(a->replace("qty", Value::numeric(1e9)), XbaseError);
  EXPECT_FALSE(a->hasPendingChanges());
  auto b = Cursor::open(path);
  ASSERT_TRUE(b->gotoRecord(1));
  // A leftover edit would have the old record as its base, and this change would then turn a's
  // commit into a conflict.
  b->replace("name", Value::character("OTHER"));
  EXPECT_NO_THROW(a->commit());  // no edit of ours, so no conflict with theirs
}

TEST(Buffering, AppendedRecordTakesItsFinalNumberAtCommit) {
  TempFolder dir;
  std::string path = makeTable(dir, 3);
  auto a = Cursor::open(path, {}, buffered(Buffering::Table));
  a->appendBlank();
  EXPECT_EQ(a->recno(), 4u);  // provisional
  a->replace("name", Value::character("MINE"));
  a->replaceText("notes", "my memo");
  auto b = Cursor::open(path);
  // This cursor is unbuffered, so its two blank records go into the file at once as 4 and 5, and
  // the pending append, provisionally 4, ends up as 6.
  b->appendBlank();
  b->appendBlank();
  a->commit();
  EXPECT_EQ(a->recno(), 6u);
  EXPECT_EQ(a->recordCount(), 6u);
  auto check = Cursor::open(path);
  ASSERT_TRUE(check->gotoRecord(6));
  EXPECT_EQ(rtrim(check->text("name").bytes), "MINE");
  EXPECT_EQ(check->memo("notes").bytes, "my memo");
  // Record 4 still is the other cursor's blank one: the commit did not write to its provisional
  // number.
  ASSERT_TRUE(check->gotoRecord(4));
  EXPECT_EQ(rtrim(check->text("name").bytes), "");
}

TEST(Buffering, RowBufferCommitsWhenThePointerMoves) {
  TempFolder dir;
  std::string path = makeTable(dir, 2);
  auto a = Cursor::open(path, {}, buffered(Buffering::Row));
  auto check = Cursor::open(path);
  ASSERT_TRUE(a->first());
  a->replace("name", Value::character("MOVED"));
  // Positioning again reads the file, which still has the old name because the edit is in a's row
  // buffer.
  ASSERT_TRUE(check->first());
  EXPECT_EQ(rtrim(check->text("name").bytes), "R1");
  // Moving off record 1 commits it without a call to commit; the table's second record gives the
  // move somewhere to go.
  ASSERT_TRUE(a->skip());
  EXPECT_FALSE(a->hasPendingChanges());
  ASSERT_TRUE(check->first());
  EXPECT_EQ(rtrim(check->text("name").bytes), "MOVED");
}

TEST(Buffering, RowBufferedAppendsEachCommitOnlyTheirOwnFieldsAndMemos) {
  // One commit per record reuses the pending entry and the write of the record before: nothing
  // of that record, a memo least of all, may carry over to the next.
  TempFolder dir;
  std::string path = makeTable(dir, 0);
  // A null memo means that the field is left alone, and the empty name makes a record committed
  // with no field set. The rows alternate so that leftovers would show: TWO follows a record with
  // a memo, FOUR follows a reverted one.
  struct Case { const char* name; const char* memo; bool revert; } cases[] = {
      {"ONE", "first memo", false}, {"TWO", nullptr, false},  {"", nullptr, false},
      {"GONE", "dropped", true},    {"FOUR", nullptr, false}, {"FIVE", "fifth memo", false}};
  {
    auto a = Cursor::open(path, {}, buffered(Buffering::Row));
    for (const auto& c : cases) {
      a->appendBlank();
      if (*c.name) a->replace("name", Value::character(c.name));
      if (c.memo) a->replaceText("notes", c.memo);
      if (c.revert) a->revert();
      else a->commit();
    }
  }
  // The writing cursor has been closed by the end of the block above, so the checks read what was
  // stored.
  auto check = Cursor::open(path);
  uint32_t r = 0;
  for (const auto& c : cases) {
    // A reverted append takes no record number, so r counts kept cases only: FOUR is record 4 and
    // FIVE is record 5.
    if (c.revert) continue;
    ASSERT_TRUE(check->gotoRecord(++r)) << c.name;
    EXPECT_EQ(rtrim(check->text("name").bytes), c.name);
    EXPECT_EQ(check->memo("notes").bytes, c.memo ? c.memo : "") << c.name;
    // No case sets qty, so it must be blank and not zero.
    EXPECT_EQ(rtrim(check->text("qty").bytes), "") << c.name;
  }
  EXPECT_EQ(check->recordCount(), r);
}

TEST(Buffering, RecordLockedElsewhereIsReportedAndNothingWritten) {
  TempFolder dir;
  std::string path = makeTable(dir, 1);
  OpenOptions quick;
  // The short wait makes the commit give up on the lock after 50 ms.
  quick.lockWait = std::chrono::milliseconds(50);
  quick.buffering = Buffering::Table;
  auto a = Cursor::open(path, {}, quick);
  auto holder = Cursor::open(path);
  // Locks hold between two cursors of one process too, so no second process is needed here.
  ASSERT_TRUE(holder->lockRecord());
  a->replace("name", Value::character("X"));
  try {
    a->commit();
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Locked);
    EXPECT_NE(std::string(e.what()).find("locked by another workstation"), std::string::npos);
  }
  holder->unlockAll();
  // The failed commit left the edit pending, so the same call succeeds once the lock is released,
  // with nothing entered again.
  a->commit();
  ASSERT_TRUE(holder->first());
  EXPECT_EQ(rtrim(holder->text("name").bytes), "X");
}

TEST(Buffering, ASessionCommitsAllItsCursorsOrNoneOfThem) {
  TempFolder dir;
  std::string path = makeTable(dir, 2);
  auto other = Cursor::create(dir.file("names.dbf"), TableSchema({FieldDef::character("phone", 12)}, TableVariant::Legacy),
                              createAs(TableVariant::Legacy));
  other->appendBlank();
  // Closes the creating cursor before the session opens the same table.
  other.reset();
  DataSession form;
  Cursor& log = form.open(path, "zlog", buffered(Buffering::Table));
  Cursor& names = form.open(dir.file("names.dbf"), "zname", buffered(Buffering::Table));
  log.appendBlank();
  log.replace("name", Value::character("CALL"));
  ASSERT_TRUE(names.first());
  names.replace("phone", Value::character("555-123-4567"));
  auto elsewhere = Cursor::open(dir.file("names.dbf"));
  // Changed after the session's cursor took its copy of the row; made earlier, the change would
  // have been part of that copy and no conflict would arise.
  elsewhere->replace("phone", Value::character("555-000-0000"));
  std::string logBefore = readAll(path);
  EXPECT_THROW(form.commitAll(), XbaseError);
  EXPECT_EQ(readAll(path), logBefore);  // the log record waits with the conflicting row
  // Reverting drops the stale edit and picks up the row as stored, so the phone number entered
  // again has a current base. The log's append stays pending throughout.
  names.revert();
  names.replace("phone", Value::character("555-123-4567"));
  form.commitAll();
  // The two records of the table come first, so the append becomes record 3 on the second try.
  EXPECT_EQ(log.recno(), 3u);
  auto check = Cursor::open(path);
  ASSERT_TRUE(check->gotoRecord(3));
  EXPECT_EQ(rtrim(check->text("name").bytes), "CALL");
}

TEST(Buffering, TheRecordBeingFilledReadsBackEveryChangeAtOnce) {
  // A buffered change goes to the pending image; every read of the current record must see it.
  TempFolder dir;
  std::string path = makeTable(dir, 1);
  // The four passes share one table: the append passes add records 2 and 3, and the edit passes
  // both work on record 1.
  for (Buffering mode : {Buffering::Row, Buffering::Table}) {
    for (bool append : {true, false}) {
      SCOPED_TRACE(std::string(mode == Buffering::Row ? "row " : "table ") + (append ? "append" : "edit"));
      auto a = Cursor::open(path, {}, buffered(mode));
      auto checkBytes = Cursor::open(path);
      if (append) a->appendBlank();
      else ASSERT_TRUE(a->gotoRecord(1));
      a->replace("name", Value::character("FILLED"));
      EXPECT_EQ(rtrim(a->text("name").bytes), "FILLED");
      a->replace("qty", Value::numeric(42));
      EXPECT_DOUBLE_EQ(a->number("qty"), 42);
      EXPECT_EQ(rtrim(a->get("name").text), "FILLED");  // the earlier field still shows
      // A copy of the whole record, to show byte for byte that the refused value below changes
      // nothing, qty's 42 included.
      std::string filled(reinterpret_cast<const char*>(a->record()), a->schema().recordLength());
      EXPECT_THROW(a->replace("qty", Value::numeric(1e9)), XbaseError);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->record()), filled.size()), filled);
      a->replaceText("notes", "filled memo");
      EXPECT_EQ(a->memo("notes").bytes, "filled memo");
      // Filters must judge the pending image as well: the file does not hold "FILLED" for this
      // record at this point.
      a->setFilter(Predicate::compare("name", CompareOp::Eq, Value::character("FILLED")));
      EXPECT_TRUE(a->visible());
      a->clearFilter();
      a->deleteRecord();
      EXPECT_TRUE(a->deleted());
      a->recall();
      EXPECT_FALSE(a->deleted());
      a->replace("name", Value::character("KEPT"));
      // Taken before the commit. The count includes the pending append, and no other cursor adds
      // records here, so the provisional number is also the final one.
      uint32_t r = append ? a->recordCount() : 1;
      a->commit();
      ASSERT_TRUE(checkBytes->gotoRecord(r));
      // After the commit the cursor's own image must equal what another cursor reads from the
      // file, in every byte of the record.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->record()), filled.size()),
                std::string(reinterpret_cast<const char*>(checkBytes->record()), filled.size()));
      EXPECT_EQ(rtrim(checkBytes->text("name").bytes), "KEPT");
      EXPECT_EQ(checkBytes->memo("notes").bytes, "filled memo");
    }
  }
}

TEST(Buffering, AFailedCommitLeavesThePendingRecordAsItWasAndALaterCommitSavesIt) {
  struct Case { const char* what; Buffering mode; bool append; } cases[] = {
      {"row append", Buffering::Row, true}, {"row edit", Buffering::Row, false},
      {"table append", Buffering::Table, true}, {"table edit", Buffering::Table, false}};
  bool failing = false;
  // The opener applies to every file the engine opens from here on. Memo files stay unwrapped, so
  // a commit can write its memo and then fail on the record.
  setFileOpenerForTests([&](const std::string& p, OpenMode m) -> std::unique_ptr<FileHandle> {
    if (p.ends_with(".dbf")) return std::make_unique<FailingDbf>(openFile(p, m), &failing);
    return openFile(p, m);
  });
  // Puts the usual opener back even when an ASSERT leaves the test early. The lambda refers to the
  // local flag, so it must not stay installed after the test; declared after the flag, this object
  // is destroyed first.
  struct Restore {
    ~Restore() { setFileOpenerForTests({}); }
  } restore;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    std::string path = makeTable(dir, 2);
    auto a = Cursor::open(path, {}, buffered(c.mode));
    if (c.append) a->appendBlank();
    else ASSERT_TRUE(a->gotoRecord(2));
    a->replace("name", Value::character("SAVED"));
    a->replaceText("notes", std::string(300, 'm'));  // outgrows its blocks: written first
    std::string image(reinterpret_cast<const char*>(a->record()), a->schema().recordLength());
    uint32_t r = a->recno();
    failing = true;
    EXPECT_THROW(a->commit(), XbaseError);
    failing = false;
    EXPECT_TRUE(a->hasPendingChanges());
    // An append that failed keeps its provisional number, 3 here.
    EXPECT_EQ(a->recno(), r);
    // Under row buffering a move would itself commit the record, so leaving and coming back is
    // tried with table buffering alone.
    if (c.mode == Buffering::Table) {  // shown again from the pending image
      ASSERT_TRUE(a->gotoRecord(1));
      ASSERT_TRUE(a->gotoRecord(r));
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->record()), image.size()), image);
    EXPECT_EQ(a->memo("notes").bytes, std::string(300, 'm'));
    a->commit();
    auto check = Cursor::open(path);
    // The append was tried twice but must be there once: 3 records, not 4.
    EXPECT_EQ(check->recordCount(), c.append ? 3u : 2u);
    ASSERT_TRUE(check->gotoRecord(c.append ? 3 : 2));
    EXPECT_EQ(rtrim(check->text("name").bytes), "SAVED");
    EXPECT_EQ(check->memo("notes").bytes, std::string(300, 'm'));
    // The failed attempt had already written memo text; the neighbour's memo must not have been
    // overwritten by it or by the repeat.
    ASSERT_TRUE(check->gotoRecord(1));
    EXPECT_EQ(check->memo("notes").bytes, "memo 1");
  }
}

TEST(Buffering, HeldBackAppendsThatCannotBeWrittenAreNeitherLostNorWrittenTwice) {
  // An exclusive open holds its appends back and writes them in batches.
  TempFolder dir;
  std::string path = dir.file("held.dbf");
  Cursor::create(path, TableSchema({FieldDef::character("name", 200)}, TableVariant::Legacy),
                 createAs(TableVariant::Legacy));
  bool failing = false;
  setFileOpenerForTests([&](const std::string& p, OpenMode m) -> std::unique_ptr<FileHandle> {
    return std::make_unique<FailingDbf>(openFile(p, m), &failing);
  });
  struct Restore {
    ~Restore() { setFileOpenerForTests({}); }
  } restore;
  // Exclusive use is what lets the engine hold appends back, so a commit may return before its
  // record is in the file.
  OpenOptions o = exclusiveOpen();
  o.buffering = Buffering::Row;
  auto c = Cursor::open(path, {}, o);
  uint32_t saved = 0;
  auto append = [&] {
    c->appendBlank();
    // The name carries the number the record should get, so a lost, doubled or misplaced record
    // shows in the check at the end.
    c->replace("name", Value::character("N" + std::to_string(saved + 1)));
    c->commit();
    // Counted after the commit has returned; a commit that throws leaves the count as it was.
    ++saved;
  };
  append();
  append();
  failing = true;
  EXPECT_THROW(c->sync(), XbaseError);  // the batch stays held back, whole
  failing = false;
  // Joins the two records still held back from the failed sync, so the next sync has N1 to N3 to
  // write.
  append();
  c->sync();
  failing = true;
  bool refused = false;  // the commit that fills a batch writes it
  // The batch size is not assumed: appends go on until one commit has to write and is refused. The
  // limit ends the loop if that does not happen, and the assertion below then fails.
  for (int i = 0; i < 20000 && !refused; ++i) {
    try {
      append();
    } catch (const XbaseError&) {
      refused = true;
    }
  }
  ASSERT_TRUE(refused);
  failing = false;
  // The record whose commit was refused is still pending, apart from the earlier ones, which were
  // accepted and are held back.
  EXPECT_TRUE(c->hasPendingChanges());
  c->commit();
  // The refused call left append before its count, so the record is added to the count by hand
  // once it is committed.
  ++saved;
  // Closing writes what is still held back and gives up the exclusive use, so the table can be
  // opened again for the check.
  c.reset();
  auto check = Cursor::open(path);
  // Fewer records than counted would mean a lost one, more a batch written twice; the loop then
  // checks that each stands at its own number.
  ASSERT_EQ(check->recordCount(), saved);
  for (uint32_t r = 1; r <= saved; ++r) {
    ASSERT_TRUE(check->gotoRecord(r));
    ASSERT_EQ(rtrim(check->text("name").bytes), "N" + std::to_string(r));
  }
}
