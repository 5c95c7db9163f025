// Sharing: lock bytes of both schemes, shared and exclusive opens between two opens of one
// process and between processes, record and header locks, and locks vanishing with their process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_support.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/lock_scheme.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// The cursor is gone by the time the path is returned, so the tests start with a table nobody
// holds open.
std::string makeTable(const TempFolder& dir, TableVariant v, int n = 3) {
  auto c = Cursor::create(dir.file("l.dbf"), TableSchema({FieldDef::character("name", 8)}, v), createAs(v));
  for (int i = 0; i < n; ++i) c->appendBlank();
  return dir.file("l.dbf");
}

// True when another open of the file could take this lock byte right now.
bool byteFree(const std::string& path, uint64_t byte, LockKind kind = LockKind::Exclusive) {
  // A separate open is what makes the probe meet locks held by this same process. A lock it wins
  // goes away with f on return, so probing leaves nothing behind.
  auto f = openFile(path, OpenMode::ReadWrite);
  return f->tryLock(byte, 1, kind);
}

}  // namespace

TEST(LockScheme, BytesOfBothSchemes) {
  // Record locks count down from the header byte in the first three cases: record 3 is 0x7FFFFFFE
  // - 3 = 0x7FFFFFFB. A Legacy table instead uses the record's own file offset above 0x40000000:
  // 98 header bytes plus two records of 20 for record 3.
  struct Case { TableVariant v; bool index; uint64_t header, rec1, rec3; } cases[] = {
      {TableVariant::Current, false, 0x7FFFFFFE, 0x7FFFFFFD, 0x7FFFFFFB},
      {TableVariant::Current, true, 0x7FFFFFFE, 0x7FFFFFFD, 0x7FFFFFFB},
      {TableVariant::Legacy, true, 0x7FFFFFFE, 0x7FFFFFFD, 0x7FFFFFFB},
      {TableVariant::Legacy, false, 0x40000000, 0x40000000 + 98, 0x40000000 + 98 + 2 * 20},
  };
  for (const auto& c : cases) {
    LockScheme s = lockSchemeFor(c.v, c.index, 98, 20);
    EXPECT_EQ(s.headerByte(), c.header);
    EXPECT_EQ(s.recordByte(1), c.rec1);
    EXPECT_EQ(s.recordByte(3), c.rec3);
    // Even a high record number must stay below the byte that marks the file as open, or a record
    // lock would look like an open table.
    EXPECT_LT(s.recordByte(1000000), kOpenLockByte);
  }
}

TEST(Locks, SharedAndExclusiveOpensConflictBetweenOpensOfOneProcess) {
  TempFolder dir;
  std::string path = makeTable(dir, TableVariant::Current);
  EXPECT_FALSE(Cursor::inUse(path));
  {
    auto shared = Cursor::open(path);
    auto alsoShared = Cursor::open(path);
    EXPECT_TRUE(Cursor::inUse(path));
    EXPECT_FALSE(byteFree(path, kOpenLockByte));
    EXPECT_TRUE(byteFree(path, kOpenLockByte, LockKind::Shared));
    try {
      Cursor::open(path, {}, exclusiveOpen());
      FAIL();
    } catch (const XbaseError& e) {
      // The code is checked too, so that a failure for some other reason does not pass as a
      // sharing conflict.
      EXPECT_EQ(e.code(), ErrorCode::InUse);
    }
  }
  // Both shared cursors ended with the block above, and their locks with them.
  EXPECT_FALSE(Cursor::inUse(path));
  auto only = Cursor::open(path, {}, exclusiveOpen());
  EXPECT_TRUE(Cursor::inUse(path));
  EXPECT_THROW(Cursor::open(path), XbaseError);
}

// Carries the table variant as its parameter, so the same steps run against both lock schemes.
class RecordLocks : public ::testing::TestWithParam<TableVariant> {};

TEST_P(RecordLocks, LieOnTheSchemesBytesAndHoldBetweenCursors) {
  TempFolder dir;
  std::string path = makeTable(dir, GetParam());
  OpenOptions quick;
  // A refused lock is waited for, so a short wait keeps the expected refusals below quick.
  quick.lockWait = std::chrono::milliseconds(50);
  auto a = Cursor::open(path, {}, quick), b = Cursor::open(path, {}, quick);
  auto f = openFile(path, OpenMode::ReadOnly);
  DbfHeader h = readDbfHeader(*f, "l.dbf");
  // The Legacy bytes depend on the header and record lengths, so these are read from the real
  // file.
  LockScheme s = lockSchemeFor(GetParam(), false, h.headerLength, h.recordLength);
  ASSERT_TRUE(a->gotoRecord(2));
  ASSERT_TRUE(a->lockRecord());
  EXPECT_FALSE(byteFree(path, s.recordByte(2)));
  EXPECT_TRUE(byteFree(path, s.recordByte(1)));
  ASSERT_TRUE(a->gotoRecord(3));
  ASSERT_TRUE(a->lockRecord());  // several record locks at once
  ASSERT_TRUE(b->gotoRecord(2));
  EXPECT_FALSE(b->lockRecord());
  // replace() takes the record lock by itself when the caller has none, and throws because a still
  // holds it.
  EXPECT_THROW(b->replace("name", Value::character("B")), XbaseError);
  a->unlockAll();
  EXPECT_TRUE(byteFree(path, s.recordByte(2)));
  b->replace("name", Value::character("B"));
  EXPECT_TRUE(byteFree(path, s.recordByte(2)));  // an automatic lock is given back
  // Appends wait for the header lock; one held elsewhere is reported, the table unchanged.
  auto holder = openFile(path, OpenMode::ReadWrite);
  // Taken on a bare file handle, as another program would do it, without any Cursor involved.
  ASSERT_TRUE(holder->tryLock(s.headerByte(), 1, LockKind::Exclusive));
  EXPECT_THROW(b->appendBlank(), XbaseError);
  EXPECT_EQ(b->recordCount(), 3u);
  holder->unlock(s.headerByte(), 1);
  b->appendBlank();
  EXPECT_EQ(b->recordCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Variants, RecordLocks, ::testing::Values(TableVariant::Current, TableVariant::Legacy),
                         [](const auto& i) { return i.param == TableVariant::Current ? "Current" : "Legacy"; });

TEST(Locks, AProcessThatDiesLeavesNoLock) {
  TempFolder dir;
  std::string path = makeTable(dir, TableVariant::Legacy);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child holds its locks in pause() until it is killed. Should the open fail, _exit ends it
  // without running the destructors and exit handlers copied from the parent.
  if (pid == 0) {
    try {
      auto c = Cursor::open(path, {}, exclusiveOpen());
      c->gotoRecord(1);
      c->lockRecord();
      char ok = 'y';
      (void)!::write(ready[1], &ok, 1);
      ::pause();
    } catch (...) {
    }
    ::_exit(1);
  }
  char ok = 0;
  // Blocks until the child reports through the pipe that it has its locks; checking earlier would
  // race with its open.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  EXPECT_TRUE(Cursor::inUse(path));
  EXPECT_THROW(Cursor::open(path), XbaseError);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // SIGKILL lets no code of the child run, so the system itself must have dropped the locks;
  // waitpid has made sure the process is gone.
  EXPECT_FALSE(Cursor::inUse(path));
  auto c = Cursor::open(path, {}, exclusiveOpen());
  ASSERT_TRUE(c->gotoRecord(1));
  EXPECT_TRUE(c->lockRecord());
  ::close(ready[0]);
  ::close(ready[1]);
}
