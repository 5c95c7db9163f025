// A writer killed with SIGKILL in the middle of appends and memo rewrites: the table opens, its
// record count agrees with the file (or the scan's repair makes it agree), and every committed
// record is whole, memo included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine_support.h"
#include "xbase/error.h"
#include "xbase/scan.h"
#include "xbase/table.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

std::string memoText(uint32_t r, int version) {
  std::string s = "record " + std::to_string(r) + " version " + std::to_string(version) + ": ";
  size_t len = version == 0 ? 40 + r % 200 : 300 + r % 500;  // a rewrite always outgrows
  while (s.size() < len) s += char('a' + (r + s.size()) % 26);
  return s;
}

// Step i appends record i; every tenth step also rewrites the memo of record i / 2.
void writer(const std::string& path, int ackFd, bool exclusive) {
  OpenOptions o;
  o.exclusive = exclusive;
  auto c = Cursor::open(path, {}, o);
  for (uint32_t i = 1;; ++i) {
    c->appendBlank();
    c->replace("name", Value::character("N" + std::to_string(i)));
    c->replace("qty", Value::numeric(i));
    if (i % 3 != 0) c->replaceText("notes", memoText(i, 0));
    if (i % 10 == 0) {
      ASSERT_TRUE(c->gotoRecord(i / 2));
      c->replaceText("notes", memoText(i / 2, 1));
    }
    if (::write(ackFd, &i, sizeof i) != sizeof i) return;
  }
}

// A file that kills its process at the n-th write, after writing half of it when `torn`.
class DyingFile final : public WrappedFile {
 public:
  DyingFile(std::unique_ptr<FileHandle> f, long* writes, long dieAt, bool torn)
      : WrappedFile(std::move(f)), writes_(writes), dieAt_(dieAt), torn_(torn) {}
  void writeAt(uint64_t o, const void* b, size_t n) override {
    if (++*writes_ == dieAt_) {
      if (torn_ && n > 1) f_->writeAt(o, b, n / 2);
      ::raise(SIGKILL);
    }
    f_->writeAt(o, b, n);
  }

 private:
  long* writes_;
  long dieAt_;
  bool torn_;
};

}  // namespace

TEST(Crash, KilledWriterLeavesCommittedRecordsIntact) {
  std::mt19937 rng(20240601);
  for (int round = 0; round < 30; ++round) {
    // The last rounds write through an exclusive open, which writes its appends in batches: a
    // kill loses the batch in hand, but the table stays whole.
    bool exclusive = round >= 24;
    TempFolder dir;
    std::string path = dir.file("crash.dbf");
    {
      auto c = Cursor::create(path, TableSchema({FieldDef::character("name", 10), FieldDef::numeric("qty", 7),
                                                 FieldDef::memo("notes")},
                                                round % 3 ? TableVariant::Legacy : TableVariant::Current),
                              createAs(round % 3 ? TableVariant::Legacy : TableVariant::Current));
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // Half the rounds die at a chosen write (sometimes half done), the others by a kill from
      // outside at a random moment.
      static long writes = 0;
      long dieAt = round % 2 == 0 ? 200 + long(rng() % 2000) : 0;
      bool torn = round % 4 == 0;
      if (dieAt)
        setFileOpenerForTests([=](const std::string& p, OpenMode m) {
          return std::unique_ptr<FileHandle>(new DyingFile(openFile(p, m), &writes, dieAt, torn));
        });
      try {
        writer(path, fds[1], exclusive);
      } catch (...) {
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    uint32_t acked = 0, n;
    uint32_t target = 50 + rng() % 400;
    while (acked < target && ::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
    ::usleep(rng() % 3000);  // lands somewhere inside a later step
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
    ::close(fds[0]);
    ASSERT_GT(acked, 0u);

    TableScan scan = scanTable(path, false);
    if (!scan.problems.empty()) {
      scan = scanTable(path, true);
      EXPECT_TRUE(scanTable(path, false).problems.empty()) << "round " << round;
    }
    auto c = Cursor::open(path);
    uint32_t count = c->recordCount();
    if (!exclusive) {
      EXPECT_GE(count, acked) << "round " << round;
    }
    EXPECT_LE(count, acked + 1) << "round " << round;
    for (uint32_t r = 1; r <= count; ++r) {
      ASSERT_TRUE(c->gotoRecord(r));
      if (r > acked) continue;  // the step in flight may or may not have landed
      ASSERT_EQ(rtrim(c->text("name").bytes), "N" + std::to_string(r)) << "round " << round << " record " << r;
      EXPECT_DOUBLE_EQ(c->number("qty"), r);
      std::string memo = c->memo("notes").bytes;
      bool rewritten = r % 5 == 0 && 2 * r <= acked, inFlight = r % 5 == 0 && 2 * r == acked + 1;
      std::string want = r % 3 == 0 ? "" : memoText(r, 0);
      if (rewritten) want = memoText(r, 1);
      if (inFlight && memo == memoText(r, 1)) want = memo;
      EXPECT_EQ(memo, want) << "round " << round << " record " << r;
    }
  }
}

// Complete records a killed writer left past the count must never be read as the records an
// exclusive open appends over them, not even when a walk reads their page before the appends
// reach the file.
TEST(Crash, LeftoversPastTheCountNeverShowThroughHeldBackAppends) {
  TempFolder dir;
  std::string path = dir.file("wide.dbf");
  std::vector<FieldDef> fields;
  for (const char* n : {"a", "b", "c", "d"}) fields.push_back(FieldDef::character(n, 250));
  {
    auto c = Cursor::create(path, TableSchema(fields, TableVariant::Current));
    for (int i = 0; i < 131; ++i) c->appendBlank();  // one more than a cache page holds
  }
  std::string bytes = readAll(path);
  size_t headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
  bytes.resize(headerLength + 131 * 1001);
  bytes += ' ' + std::string(1000, 'Z') + char(0x1A);  // record 132, never counted
  writeAll(path, bytes);

  auto c = Cursor::open(path, {}, exclusiveOpen());
  c->appendBlank();  // record 132, held back in memory
  ASSERT_TRUE(c->first());
  ASSERT_TRUE(c->skip(130));
  ASSERT_TRUE(c->skip());
  EXPECT_EQ(c->recno(), 132u);
  EXPECT_EQ(rtrim(c->text("a").bytes), "");
  c->pack();
  ASSERT_TRUE(c->gotoRecord(132));
  EXPECT_EQ(rtrim(c->text("a").bytes), "");
}
