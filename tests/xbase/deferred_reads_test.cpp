// A move places the cursor and reads nothing: the record is read when a field, its deleted mark
// or its image is first asked for, in exclusive and shared opens alike. What relies on the
// current image keeps its meaning: pending changes, commits that find another workstation's
// change, locks, deleted records staying hidden, a grid's twin open. An exclusive open reads its
// files through a mapping that follows the records it appends, and writes what the plain reads
// wrote, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine_support.h"
#include "write_scenario.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;

namespace {

constexpr int kRecords = 2000;

// Record r is named keyOf(n - r) with qty n - r: the name order walks the file backwards.
std::string makeTable(const testsupport::TempFolder& dir, int n = kRecords) {
  CreateOptions o = createAs(TableVariant::Current);
  o.tags = {{"name", "name", "", false, false}};
  auto c = Cursor::create(dir.file("t.dbf"),
                          TableSchema({FieldDef::character("name", 5), FieldDef::numeric("qty", 5)}, TableVariant::Current), o);
  c->setBuffering(Buffering::Table);
  for (int i = n - 1; i >= 0; --i) {
    c->appendBlank();
    char b[8];
    std::snprintf(b, sizeof b, "K%04d", i);
    c->replace("name", Value::character(b));
    c->replace("qty", Value::numeric(i));
  }
  c->commit();
  return dir.file("t.dbf");
}

std::string keyOf(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "K%04d", i);
  return b;
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two files' bytes part, so a failure names the 512-byte page to look at.
std::string firstDifference(const std::string& got, const std::string& want) {
  size_t at = std::mismatch(got.begin(), got.begin() + long(std::min(got.size(), want.size())), want.begin()).first - got.begin();
  size_t differing = 0;
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) differing += got[i] != want[i];
  return "first at byte " + std::to_string(at) + " (page at " + std::to_string(at / 512 * 512) + "), " +
         std::to_string(differing) + " bytes differ; sizes " + std::to_string(got.size()) + " and " +
         std::to_string(want.size());
}

}  // namespace

// Each move lands on a record this open has not read; the index pages are cached by a walk
// first. A shared open reads the record at the first field (or, to hide a deleted record, at
// the move itself), an exclusive one reads through its mapping without a call.
TEST(DeferredReads, AColdMoveMakesNoReadCallUntilAFieldIsRead) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  // Where the index header can be mapped the check for other writers costs no call.
  const bool counterMapped = openFile(dir.file("t.cdx"), OpenMode::ReadOnly)->mapHead(48) != nullptr;
  ASSERT_TRUE(counterMapped) << "the test folder lies on a file system that cannot be mapped";
  struct Move {
    const char* name;
    std::function<bool(Cursor&)> run;
    int qty;         // of the record it lands on
    int hiding = 1;  // moves that step over deleted records, each reading the mark it lands on
  };
  const std::vector<Move> moves = {
      {"first", [](Cursor& c) { return c.first(); }, 0},
      {"last", [](Cursor& c) { return c.last(); }, kRecords - 1},
      {"skip", [](Cursor& c) { return c.first() && c.skip(1); }, 1, 2},
      {"seek", [](Cursor& c) { return c.seek(Value::character(keyOf(1234))); }, 1234},
      {"goto", [](Cursor& c) { return c.gotoRecord(kRecords - 1500); }, 1500, 0},
  };
  struct Open {
    const char* name;
    OpenOptions options;
    bool showDeleted;
  };
  const Open opens[] = {
      {"exclusive", exclusiveOpen(), false},
      {"shared, every record shown", OpenOptions{}, true},
      {"shared, deleted records hidden", OpenOptions{}, false},
  };
  for (const Open& o : opens) {
    for (const Move& m : moves) {
      auto c = Cursor::open(dbf, {}, o.options);
      c->setShowDeleted(o.showDeleted);
      c->setOrder("name");
      for (bool ok = c->first(); ok; ok = c->skip()) {  // every index page cached
      }
      c->gotoRecord(1);  // the count and the mapping known: a later go-to needs neither
      uint64_t before = fileCallsMade();
      ASSERT_TRUE(m.run(*c)) << o.name << ", " << m.name;
      // A shared open reads the record once: for the mark of a move that hides deleted records,
      // else for the first field.
      const bool shared = !o.options.exclusive, markRead = shared && !o.showDeleted && m.hiding > 0;
      EXPECT_EQ(fileCallsMade() - before, markRead ? uint64_t(m.hiding) : 0u) << o.name << ", " << m.name;
      before = fileCallsMade();
      EXPECT_EQ(c->number("qty"), m.qty) << o.name << ", " << m.name;
      EXPECT_EQ(c->text("name").bytes, keyOf(m.qty)) << o.name << ", " << m.name;
      EXPECT_EQ(fileCallsMade() - before, shared && !markRead ? 1u : 0u) << o.name << ", " << m.name;
    }
  }
}

// Every case starts on record 5 of a table that another open of it (a workstation of its own)
// also writes; in the name order record r - 1 follows record r.
TEST(DeferredReads, WhatReliesOnTheCurrentImageKeepsItsMeaning) {
  auto qty = [](uint32_t r) { return double(kRecords) - r; };
  auto write = [](Cursor& other, uint32_t r, int q) {
    other.gotoRecord(r);
    other.replace("qty", Value::numeric(q));
  };
  struct Case {
    const char* name;
    OpenOptions options;
    std::function<void(Cursor& c, Cursor& other)> run;
  };
  const std::vector<Case> cases = {
      {"a pending change shows wherever the cursor comes back to it", buffered(Buffering::Table),
       [&](Cursor& c, Cursor&) {
         c.replace("qty", Value::numeric(55));
         c.gotoRecord(9);
         EXPECT_EQ(c.number("qty"), qty(9));
         c.gotoRecord(5);
         EXPECT_EQ(c.number("qty"), 55);
         c.setOrder("name");
         c.skip(1);
         EXPECT_EQ(c.recno(), 4u);
         c.skip(-1);
         EXPECT_EQ(c.number("qty"), 55);
         c.revert();
         EXPECT_EQ(c.number("qty"), qty(5));
       }},
      {"a change made elsewhere after the record was seen is a conflict", buffered(Buffering::Row),
       [&](Cursor& c, Cursor& other) {
         EXPECT_EQ(c.number("qty"), qty(5));
         write(other, 5, 500);
         c.replace("name", Value::character("SEEN"));
         EXPECT_THROW(c.commit(), XbaseError);
       }},
      {"a record never read before the edit starts from the file as it is then", buffered(Buffering::Row),
       [&](Cursor& c, Cursor& other) {
         c.gotoRecord(6);
         write(other, 6, 600);
         c.replace("name", Value::character("EDIT"));
         c.commit();
         other.gotoRecord(6);
         EXPECT_EQ(other.number("qty"), 600);  // kept, not written back as it was at the move
         EXPECT_EQ(rtrim(other.text("name").bytes), "EDIT");
       }},
      {"a lock shows the record as it is now", OpenOptions{},
       [&](Cursor& c, Cursor& other) {
         c.gotoRecord(7);
         EXPECT_EQ(c.number("qty"), qty(7));
         write(other, 7, 700);
         ASSERT_TRUE(c.lockRecord());
         EXPECT_EQ(c.number("qty"), 700);
         c.unlockRecord();
       }},
      {"a record deleted elsewhere is stepped over", OpenOptions{},
       [&](Cursor& c, Cursor& other) {
         c.setOrder("name");
         other.gotoRecord(4);
         other.deleteRecord();
         c.skip(1);
         EXPECT_EQ(c.recno(), 3u);
         c.skip(-1);
         EXPECT_EQ(c.recno(), 5u);
       }},
      {"records this exclusive open deletes and recalls hide and show", exclusiveOpen(),
       [&](Cursor& c, Cursor&) {
         c.setOrder("name");
         for (uint32_t r = 1; r <= kRecords; ++r) {  // every mark known before the changes
           c.gotoRecord(r);
           EXPECT_FALSE(c.deleted());
         }
         c.gotoRecord(4);
         c.deleteRecord();
         c.gotoRecord(6);
         c.deleteRecord();
         c.recall();
         c.gotoRecord(5);
         c.skip(1);
         EXPECT_EQ(c.recno(), 3u);
         c.skip(-1);
         EXPECT_EQ(c.recno(), 5u);
         c.skip(-1);
         EXPECT_EQ(c.recno(), 6u);
         c.appendBlank();
         c.replace("name", Value::character("K9999"));  // the last name, deleted
         c.deleteRecord();
         c.last();
         EXPECT_EQ(c.recno(), 1u);
       }},
      {"a go-to in an order continues the order from the record as it was", buffered(Buffering::Table),
       [&](Cursor& c, Cursor&) {
         c.setOrder("name");
         c.gotoRecord(10);
         c.replace("name", Value::character("K9999"));  // a new key; the walk goes on from the old one
         c.skip(1);
         EXPECT_EQ(c.recno(), 9u);
         EXPECT_EQ(c.ordinal(), uint64_t(qty(9)));
       }},
      {"a grid's twin placed before a commit reads it", OpenOptions{},
       [&](Cursor& c, Cursor&) {
         auto twin = c.twin();
         twin->gotoRecord(8);
         c.gotoRecord(8);
         c.replace("qty", Value::numeric(800));
         EXPECT_EQ(twin->number("qty"), 800);
         twin->setOrder("name");
         twin->seek(Value::character(keyOf(kRecords - 8)));
         EXPECT_EQ(twin->number("qty"), 800);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::TempFolder dir;
    std::string dbf = makeTable(dir, kRecords);
    std::unique_ptr<Cursor> other;
    if (!k.options.exclusive) other = Cursor::open(dbf);
    auto c = Cursor::open(dbf, {}, k.options);
    ASSERT_TRUE(c->gotoRecord(5));
    k.run(*c, other ? *other : *c);
  }
}

// A walk over a large table gathers the deleted marks of the records it lands on a run at a
// time, then the rest of the table at once on several threads: every mark as the file has it.
TEST(DeferredReads, AnExclusiveWalkOverALargeTableHidesExactlyTheDeletedRecords) {
  testsupport::TempFolder dir;
  const int n = 90000;  // many runs of marks
  {
    auto c = Cursor::create(dir.file("t.dbf"), TableSchema({FieldDef::numeric("k", 6)}, TableVariant::Current));
    c->setBuffering(Buffering::Table);
    for (int i = 1; i <= n; ++i) {
      c->appendBlank();
      c->replace("k", Value::numeric((i * 7919) % n));  // the order jumps through the file
      if (i % 7 == 0 || i % 1000 == 1) c->deleteRecord();
    }
    c->commit();
    c->createTags({{"k", "STR(k,6)", "", false, false}});
  }
  auto hidden = [](uint32_t r) { return r % 7 == 0 || r % 1000 == 1; };
  auto c = Cursor::open(dir.file("t.dbf"), {}, exclusiveOpen());
  c->setOrder("k");
  int seen = 0;
  for (bool ok = c->first(); ok; ok = c->skip()) {
    ++seen;
    ASSERT_FALSE(hidden(c->recno())) << c->recno();
  }
  int want = 0;
  for (uint32_t r = 1; r <= uint32_t(n); ++r) want += !hidden(r);
  EXPECT_EQ(seen, want);
  // This open's own deletes and recalls, after the gathering.
  c->gotoRecord(7);
  c->recall();
  c->gotoRecord(8);
  c->deleteRecord();
  std::vector<uint32_t> walked;
  for (bool ok = c->first(); ok; ok = c->skip())
    if (c->recno() <= 8) walked.push_back(c->recno());
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
}

// The mapping is made when the open first reads and grows as the open appends past it: records
// appended through the open read back through the mapping, a whole walk with at most the calls
// of one growth, while a pointer taken before the growth stays readable.
TEST(DeferredReads, AnExclusiveOpensMappingFollowsTheRecordsItAppends) {
  testsupport::TempFolder dir;
  std::vector<FieldDef> fields;
  for (int i = 0; i < 16; ++i) fields.push_back(FieldDef::character("f" + std::to_string(i), 254));
  fields.push_back(FieldDef::numeric("n", 6));
  CreateOptions o = createAs(TableVariant::Current);
  o.tags = {{"n", "STR(n,6)", "", false, false}};
  auto c = Cursor::create(dir.file("wide.dbf"), TableSchema(fields, TableVariant::Current), o);
  c->appendBlank();
  c->replace("n", Value::numeric(1));
  c->replace("f0", Value::character("FIRST"));
  ASSERT_TRUE(c->gotoRecord(1));
  const uint8_t* firstRecord = c->record();  // in the first mapping
  c->setBuffering(Buffering::Table);
  const int n = 5000;  // about 20 MB: past the room the first mapping leaves
  for (int i = 2; i <= n; ++i) {
    c->appendBlank();
    c->replace("n", Value::numeric(i));
    c->replace("f15", Value::character("R" + std::to_string(i)));
    if (i % 250 == 0) {
      c->commit();
      ASSERT_TRUE(c->gotoRecord(uint32_t(i)));
      EXPECT_EQ(c->number("n"), i);
    }
  }
  c->commit();
  c->setOrder("n");
  uint64_t before = fileCallsMade();
  int seen = 0;
  for (bool ok = c->first(); ok; ok = c->skip()) {
    ++seen;
    ASSERT_EQ(c->number("n"), seen);
  }
  EXPECT_EQ(seen, n);
  EXPECT_LE(fileCallsMade() - before, 2u);  // the size, and the longer mapping
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(firstRecord) + 1, 5), "FIRST");
}

TEST(DeferredReads, ExclusiveWritesThatReadThroughTheMappingLeaveTheSameBytes) {
  testsupport::TempFolder dir;
  writeScenario(dir.path());
  for (const char* name : {"a.dbf", "a.cdx", "a.fpt", "b.dbf", "b.fpt"}) {
    std::string got = bytesOf(dir.file(name));
    std::string want = bytesOf(testsupport::fixturePath(std::string("engine-writes/") + name));
    ASSERT_FALSE(want.empty()) << name;
    if (std::string(name).ends_with(".dbf")) {  // the date of the last write
      got.replace(1, 3, 3, '\0');
      want.replace(1, 3, 3, '\0');
    }
    EXPECT_TRUE(got == want) << name << " differs: " << firstDifference(got, want);
  }
}
