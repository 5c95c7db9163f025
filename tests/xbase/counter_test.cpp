// Counters of one-record tables, advanced under the record lock: concurrent processes get
// distinct numbers with none missing, and a lock that does not come free is reported.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "engine_support.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// The cursor is local, so it is gone before the path is handed back and the tests open the table
// afresh. The text field logno stays blank; last starts at 0.
std::string makeCounter(const TempFolder& dir, TableVariant v) {
  auto c = Cursor::create(dir.file("znumber.dbf"),
                          TableSchema({FieldDef::character("logno", 10), FieldDef::numeric("last", 10)}, v), createAs(v));
  c->appendBlank();
  c->replace("last", Value::numeric(0));
  return dir.file("znumber.dbf");
}

// Works on the value advanceCounter has just read, so a fresh counter gives 1 first.
std::optional<Value> plusOne(const Value& v) { return Value::numeric(v.number + 1); }

}  // namespace

class CounterProcesses : public ::testing::TestWithParam<TableVariant> {};

TEST_P(CounterProcesses, FourProcessesTakeTenThousandDistinctNumbers) {
  TempFolder dir;
  std::string path = makeCounter(dir, GetParam());
  constexpr int kProcesses = 4, kEach = 2500;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::vector<pid_t> pids;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // Exit status for the parent's check below: 0 when all went well, 2 after an exception, 3
      // after a short write.
      int status = 0;
      try {
        for (int i = 0; i < kEach; ++i) {
          CounterStep s = advanceCounter(path, "last", plusOne, std::chrono::seconds(30));
          uint32_t n = uint32_t(s.written->number);
          // Four bytes are far below PIPE_BUF, so writes from the four processes never mix within
          // a number.
          if (::write(fds[1], &n, sizeof n) != sizeof n) status = 3;
        }
      } catch (...) {
        // An exception must not leave the child's block, or the forked copy would carry on as a
        // second test runner.
        status = 2;
      }
      ::_exit(status);
    }
    pids.push_back(pid);
  }
  ::close(fds[1]);
  // With the parent's own write end closed, read returns 0 once the last child has exited.
  // Draining comes before waitpid so that no child blocks on a full pipe.
  std::vector<uint32_t> got;
  uint32_t n;
  while (::read(fds[0], &n, sizeof n) == sizeof n) got.push_back(n);
  ::close(fds[0]);
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 10000 numbers, all distinct, with lowest 1 and highest 10000, leave no room for a gap.
  std::set<uint32_t> distinct(got.begin(), got.end());
  EXPECT_EQ(got.size(), size_t(kProcesses * kEach));
  EXPECT_EQ(distinct.size(), size_t(kProcesses * kEach));
  EXPECT_EQ(*distinct.begin(), 1u);
  EXPECT_EQ(*distinct.rbegin(), uint32_t(kProcesses * kEach));
  auto c = Cursor::open(path);
  EXPECT_DOUBLE_EQ(c->number("last"), kProcesses * kEach);
}

INSTANTIATE_TEST_SUITE_P(Variants, CounterProcesses, ::testing::Values(TableVariant::Current, TableVariant::Legacy),
                         [](const auto& i) { return i.param == TableVariant::Current ? "Current" : "Legacy"; });

TEST(Counter, LockHeldElsewhereIsReportedAndNothingIsGiven) {
  TempFolder dir;
  std::string path = makeCounter(dir, TableVariant::Legacy);
  auto holder = Cursor::open(path);
  ASSERT_TRUE(holder->lockRecord());
  // Stays false only if the step is not run while the lock is missing.
  bool called = false;
  try {
    advanceCounter(path, "last", [&](const Value& v) { called = true; return plusOne(v); },
                   std::chrono::milliseconds(100));
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Locked);
    EXPECT_EQ(std::string(e.what()), "The counter last of znumber is locked by another workstation");
  }
  EXPECT_FALSE(called);
  holder->unlockAll();
  // Reading 0 here shows that the refused attempt left the stored value alone.
  CounterStep s = advanceCounter(path, "last", plusOne);
  EXPECT_DOUBLE_EQ(s.read.number, 0);
  EXPECT_DOUBLE_EQ(s.written->number, 1);
}

TEST(Counter, NoValueFromTheStepWritesNothingAndTextCountersWork) {
  TempFolder dir;
  std::string path = makeCounter(dir, TableVariant::Current);
  std::string before = readAll(path);
  CounterStep s = advanceCounter(path, "logno", [](const Value&) { return std::nullopt; });
  EXPECT_FALSE(s.written);
  // Compares the whole file, header included, not just the field.
  EXPECT_EQ(readAll(path), before);
  for (const char* next : {"0100", "0101"}) {
    s = advanceCounter(path, "LOGNO", [&](const Value&) { return Value::character(next); });
    EXPECT_EQ(s.written->text, next);
  }
  // The second pass read what the first wrote, padded to the field's 10 characters, while written
  // keeps the text as the step gave it.
  EXPECT_EQ(s.read.text, "0100      ");
}
