// Reads that stay off the file: an exclusive open seeks and skips on cached index pages and
// records without a system call; a shared open looks for other workstations' writes once per
// operation, and sees them on its next one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>

#include "engine_support.h"
#include "xbase/file_io.h"
#include "xbase/recno_index.h"

using namespace xbase;
using namespace enginetest;

namespace {

constexpr int kRecords = 3000;  // many index leaves and several record pages

std::string keyOf(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "K%04d", i);
  return b;
}

// name K0000..K2999 in reverse record order, so the name order jumps through the file.
std::string makeTable(const testsupport::TempFolder& dir) {
  CreateOptions o = createAs(TableVariant::Current);
  o.tags = {{"name", "name", "", false, false}};
  auto c = Cursor::create(dir.file("t.dbf"),
                          TableSchema({FieldDef::character("name", 5), FieldDef::numeric("qty", 4)}, TableVariant::Current), o);
  for (int i = kRecords - 1; i >= 0; --i) {
    c->appendBlank();
    c->replace("name", Value::character(keyOf(i)));
    c->replace("qty", Value::numeric(i));
  }
  return dir.file("t.dbf");
}

// Seeks spread over the table, each followed by short skips both ways.
void seekAndSkip(Cursor& c) {
  for (int i = 0; i < kRecords; i += 97) {
    ASSERT_TRUE(c.seek(Value::character(keyOf(i))));
    ASSERT_EQ(c.number("qty"), i);
    c.skip(1);
    c.skip(-1);
    c.skip(3);
    ASSERT_EQ(c.number("qty"), std::min(i + 3, kRecords - 1));
  }
}

}  // namespace

TEST(CachedReads, ExclusiveSeekAndSkipOnCachedPagesMakeNoSystemCall) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  auto c = Cursor::open(dbf, {}, exclusiveOpen());
  c->setOrder("name");
  auto walk = [&] {
    seekAndSkip(*c);
    c->first();
    c->skip(kRecords / 2);
    c->last();
  };
  walk();  // fills the page and record caches
  uint64_t before = fileCallsMade();
  walk();
  EXPECT_EQ(fileCallsMade() - before, 0u);

  // In record order the walk reads a page of records at a time.
  c->setOrder("");
  c->first();
  before = fileCallsMade();
  for (int i = 0; i < 50; ++i) c->skip(1);
  c->gotoRecord(7);
  EXPECT_EQ(fileCallsMade() - before, 0u);
}

TEST(CachedReads, SharedOpenChecksForOtherWritersOncePerOperation) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  auto c = Cursor::open(dbf);
  c->setOrder("name");
  c->seek(Value::character(keyOf(500)));
  c->skip(40);
  // A seek: the change counter and the record. A skip over n entries: the counter once and each
  // record it lands on, however many index entries it passes. Where the index header can be
  // mapped (local file systems) the counter is read from memory, without a call.
  uint64_t counterCalls = openFile(dir.file("t.cdx"), OpenMode::ReadOnly)->mapHead(48) ? 0 : 1;
  uint64_t before = fileCallsMade();
  ASSERT_TRUE(c->seek(Value::character(keyOf(500))));
  EXPECT_EQ(fileCallsMade() - before, counterCalls + 1);
  before = fileCallsMade();
  c->skip(40);
  EXPECT_EQ(c->number("qty"), 540);
  EXPECT_LE(fileCallsMade() - before, counterCalls + 40u);
}

TEST(CachedReads, SharedCursorSeesAnotherProcesssWriteOnItsNextOperation) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  auto c = Cursor::open(dbf);
  c->setOrder("name");
  seekAndSkip(*c);
  ASSERT_FALSE(c->seek(Value::character("K9999")));
  ASSERT_TRUE(c->seek(Value::character(keyOf(1200))));
  // Placed on the record before the write and reading it after: a move reads nothing.
  auto placed = Cursor::open(dbf);
  placed->setShowDeleted(true);
  placed->setOrder("name");
  ASSERT_TRUE(placed->seek(Value::character(keyOf(1201))));

  pid_t pid = fork();
  if (pid == 0) {
    int rc = 0;
    try {
      auto w = Cursor::open(dbf);
      w->setOrder("name");
      if (!w->seek(Value::character(keyOf(1201)))) rc = 2;
      w->replace("qty", Value::numeric(9001));
      w->appendBlank();
      w->replace("name", Value::character("K9999"));
      w->replace("qty", Value::numeric(9999));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "writer: %s\n", e.what());
      rc = 1;
    }
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The next skip lands on the changed record, the next seek finds the appended one.
  EXPECT_EQ(placed->number("qty"), 9001);
  c->skip(1);
  EXPECT_EQ(c->number("qty"), 9001);
  ASSERT_TRUE(c->seek(Value::character("K9999")));
  EXPECT_EQ(c->number("qty"), 9999);
  EXPECT_EQ(c->recordCount(), uint32_t(kRecords + 1));
  c->skip(-1);
  EXPECT_EQ(c->text("name").bytes, keyOf(kRecords - 1));
}

// The record slots' index against a plain map through a long run of inserts and erases on a
// small table, so probe runs wrap around its end and erased entries leave gaps in them.
TEST(CachedReads, TheSlotIndexAgreesWithAMapThroughInsertsAndErases) {
  RecnoIndex idx;
  idx.reserve(40);
  std::map<uint32_t, uint32_t> want;
  std::mt19937 rng(7);
  for (int step = 0; step < 20000; ++step) {
    uint32_t r = 1 + rng() % 120;
    if (want.count(r)) {
      idx.erase(r);
      want.erase(r);
    } else if (want.size() < 40) {
      idx.insert(r, uint32_t(step));
      want[r] = uint32_t(step);
    }
    uint32_t probe = 1 + rng() % 120;
    ASSERT_EQ(idx.find(probe), want.count(probe) ? want[probe] : RecnoIndex::kNone) << "step " << step;
  }
  for (auto [r, s] : want) EXPECT_EQ(idx.find(r), s);
  EXPECT_EQ(idx.find(0), RecnoIndex::kNone);  // the empty entries' mark is no number
  idx.clear();
  EXPECT_EQ(idx.find(want.begin()->first), RecnoIndex::kNone);
}
