// A writer of an indexed table with a memo killed (SIGKILL) after each write or lock call of a
// save, through the file layer's crash seam, and at random moments of a run of saves: a reader
// then sees the table whole (each tag lists every counted record once and nothing past the
// count), the save either happened or did not, the next writer mends what was left, and the
// scan finds the table sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "engine_support.h"
#include "xbase/cdx_journal.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/scan.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

const std::vector<TagDef> kTags = {{"name", "UPPER(name)", "", false, false}, {"qty", "qty", "", true, false}};

void appendRecord(Cursor& c, int i) {
  c.appendBlank();
  c.replace("name", Value::character("N" + std::to_string(i)));
  c.replace("qty", Value::numeric(i % 4));  // equal keys in the descending tag
  c.replaceText("notes", std::string(30 + i * 7, char('a' + i % 26)));
}

void createTable(const std::string& path, int records) {
  CreateOptions o;
  o.tags = kTags;
  auto c = Cursor::create(path, TableSchema({FieldDef::character("name", 10), FieldDef::numeric("qty", 7),
                                             FieldDef::memo("notes")},
                                            TableVariant::Current),
                          o);
  for (int i = 1; i <= records; ++i) appendRecord(*c, i);
}

void copyTable(const TempFolder& from, const TempFolder& to) {
  for (const auto& e : std::filesystem::directory_iterator(from.path()))
    std::filesystem::copy_file(e.path(), to.file(e.path().filename().string()));
}

// Every record in record order: deletion mark, fields and memo.
std::vector<std::string> contents(Cursor& c) {
  std::vector<std::string> out;
  for (uint32_t r = 1; r <= c.recordCount(); ++r) {
    if (!c.gotoRecord(r)) break;
    out.push_back((c.deleted() ? "*" : " ") + rtrim(c.text("name").bytes) + "|" + std::to_string(c.number("qty")) + "|" +
                  c.memo("notes").bytes);
  }
  return out;
}

// What a reader must see: each tag lists every counted record exactly once and no other.
void expectEveryRecordInEveryTag(Cursor& c, const std::string& when) {
  uint32_t n = c.recordCount();
  c.setShowDeleted(true);
  for (const TagDef& t : kTags) {
    c.setOrder(t.name);
    std::vector<int> seen(n + 1, 0);
    for (bool ok = c.first(); ok; ok = c.skip()) {
      ASSERT_LE(c.recno(), n) << when;
      ++seen[c.recno()];
    }
    for (uint32_t r = 1; r <= n; ++r) EXPECT_EQ(seen[r], 1) << when << ": record " << r << " in tag " << t.name;
  }
  c.setOrder("");
  c.setShowDeleted(false);
}

// Sound: no problems, and (once mended) no leftovers and no journal file beside the index.
void expectSound(const std::string& path, const std::string& when, bool mended = true) {
  TableScan s = scanTable(path, false);
  EXPECT_TRUE(s.problems.empty()) << when << ": " << s.problems.front();
  if (!mended) return;
  EXPECT_TRUE(s.leftovers.empty()) << when << ": " << s.leftovers.front();
  EXPECT_FALSE(fileExists(path.substr(0, path.size() - 4) + ".cdx.journal")) << when;
}

// The next writer: one save of its own, as a form does.
void saveAsNextWriter(const std::string& path) {
  auto c = Cursor::open(path, {}, buffered(Buffering::Row));
  c->appendBlank();
  c->replace("name", Value::character("NEXT"));
  c->replaceText("notes", "the next writer's memo");
  c->commit();
}

struct Operation {
  const char* name;
  bool exclusive;
  std::function<void(Cursor&)> run;
};

const Operation kOperations[] = {
    {"append", false,
     [](Cursor& c) {
       c.appendBlank();
       c.replace("name", Value::character("ADDED"));
       c.replace("qty", Value::numeric(77));
       c.replaceText("notes", std::string(500, 'm'));
       c.commit();
     }},
    {"replace of indexed fields", false,
     [](Cursor& c) {
       c.gotoRecord(4);
       c.replace("name", Value::character("CHANGED"));
       c.replace("qty", Value::numeric(9));
       c.replaceText("notes", std::string(900, 'c'));  // outgrows its blocks
       c.commit();
     }},
    {"delete", false,
     [](Cursor& c) {
       c.gotoRecord(6);
       c.deleteRecord();
       c.commit();
     }},
    {"pack", true, [](Cursor& c) { c.pack(); }},
};

std::unique_ptr<Cursor> openFor(const Operation& op, const std::string& path) {
  OpenOptions o = buffered(Buffering::Row);
  o.exclusive = op.exclusive;
  return Cursor::open(path, {}, o);
}

// Runs each operation over a copy of the template, killed after its k-th counted file call for
// every k, and checks what a reader, the next writer and the scan find.
void killAfterEachCall(const TempFolder& templ, const std::vector<const Operation*>& ops) {
  std::vector<std::string> before;
  {
    auto c = Cursor::open(templ.file("log.dbf"), {}, readOnlyOpen());
    before = contents(*c);
  }
  for (const Operation* opp : ops) {
    const Operation& op = *opp;
    // The same save, not killed: how many counted calls it makes and what it leaves.
    long calls = 0;
    std::vector<std::string> after;
    {
      TempFolder dir;
      copyTable(templ, dir);
      {
        auto c = openFor(op, dir.file("log.dbf"));
        killAfterFileCalls(0);
        op.run(*c);
        calls = fileCallsCounted();
      }
      auto c = Cursor::open(dir.file("log.dbf"), {}, readOnlyOpen());
      after = contents(*c);
    }
    ASSERT_GT(calls, 3) << op.name;
    ASSERT_NE(after, before) << op.name;

    for (long k = 1; k <= calls; ++k) {
      std::string when = std::string(op.name) + ", killed after call " + std::to_string(k) + " of " +
                         std::to_string(calls);
      TempFolder dir;
      copyTable(templ, dir);
      std::string path = dir.file("log.dbf");
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        try {
          auto c = openFor(op, path);
          killAfterFileCalls(k);
          op.run(*c);
        } catch (...) {
        }
        ::_exit(3);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": the save was not stopped";

      {
        auto reader = Cursor::open(path, {}, readOnlyOpen());
        std::vector<std::string> seen = contents(*reader);
        EXPECT_TRUE(seen == before || seen == after) << when << ": the save was half done";
        expectEveryRecordInEveryTag(*reader, when);
      }
      expectSound(path, when, false);
      // Every other time the scan's repair mends in place of the next writer.
      bool byRepair = k % 2 == 1;
      if (byRepair) scanTable(path, true);
      else saveAsNextWriter(path);
      expectSound(path, when);
      auto c = Cursor::open(path, {}, readOnlyOpen());
      expectEveryRecordInEveryTag(*c, when + ", then mended");
      std::vector<std::string> seen = contents(*c);
      if (!byRepair) {
        ASSERT_FALSE(seen.empty());
        seen.pop_back();  // the next writer's record
      }
      EXPECT_TRUE(seen == before || seen == after) << when << ", then mended";
    }
  }
}

std::vector<const Operation*> allOperations() {
  std::vector<const Operation*> out;
  for (const Operation& op : kOperations) out.push_back(&op);
  return out;
}

// A template whose deleted record 2 gives the pack work.
void makeTemplate(const TempFolder& templ, int records) {
  createTable(templ.file("log.dbf"), records);
  auto c = Cursor::open(templ.file("log.dbf"));
  c->gotoRecord(2);
  c->deleteRecord();
}

}  // namespace

TEST(CrashPoints, KilledAfterAnyWriteOrLockCallOfASaveTheTableStaysWhole) {
  TempFolder templ;
  makeTemplate(templ, 12);
  killAfterEachCall(templ, allOperations());
}

// The same where the append splits an index page, so its update spans several pages.
TEST(CrashPoints, KilledAfterAnyCallOfAnAppendThatSplitsAPageTheTableStaysWhole) {
  // The template grows a record at a time until the append, tried on a copy, splits a page.
  TempFolder templ;
  makeTemplate(templ, 12);
  for (int records = 12;; ++records) {
    ASSERT_LT(records, 1000) << "no append split a page";
    TempFolder probe;
    copyTable(templ, probe);
    auto before = std::filesystem::file_size(probe.file("log.cdx"));
    kOperations[0].run(*openFor(kOperations[0], probe.file("log.dbf")));
    if (std::filesystem::file_size(probe.file("log.cdx")) > before) break;
    appendRecord(*Cursor::open(templ.file("log.dbf")), records + 1);
  }
  killAfterEachCall(templ, {&kOperations[0]});
}

// A writer saving appends, replaces of indexed fields, deletes and recalls one commit at a
// time is killed at random moments; every acknowledged append is there and the table is whole.
TEST(CrashPoints, KilledAtRandomMomentsOfManySavesTheTableStaysWhole) {
  std::mt19937 rng(4711);
  int commits = 0;
  for (int round = 0; round < 12; ++round) {
    TempFolder dir;
    std::string path = dir.file("log.dbf");
    createTable(path, 5);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    unsigned seed = rng();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      std::mt19937 r(seed);
      try {
        auto c = Cursor::open(path, {}, buffered(Buffering::Row));
        for (uint32_t i = 1;; ++i) {
          uint32_t n = c->recordCount();
          switch (r() % 6) {
            case 0: case 1: case 2:
              c->appendBlank();
              c->replace("name", Value::character("A" + std::to_string(i)));
              c->replace("qty", Value::numeric(i % 50));
              c->replaceText("notes", std::string(20 + r() % 400, 'x'));
              break;
            case 3:
              c->gotoRecord(1 + r() % n);
              c->replace("name", Value::character("R" + std::to_string(i)));
              c->replace("qty", Value::numeric(r() % 50));
              break;
            case 4:
              c->gotoRecord(1 + r() % n);
              c->deleteRecord();
              break;
            default:
              c->gotoRecord(1 + r() % n);
              c->recall();
          }
          c->commit();
          uint32_t count = c->recordCount();
          if (::write(fds[1], &count, sizeof count) != sizeof count) break;
        }
      } catch (...) {
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    uint32_t acked = 0, n = 0;
    int target = 5 + int(rng() % 40);
    for (int i = 0; i < target && ::read(fds[0], &n, sizeof n) == sizeof n; ++i, ++commits) acked = n;
    ::usleep(rng() % 2000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n, ++commits;
    ::close(fds[0]);

    std::string when = "round " + std::to_string(round);
    {
      auto reader = Cursor::open(path, {}, readOnlyOpen());
      EXPECT_GE(reader->recordCount(), acked) << when;
      EXPECT_LE(reader->recordCount(), acked + 1) << when;
      expectEveryRecordInEveryTag(*reader, when);
    }
    saveAsNextWriter(path);
    expectSound(path, when);
  }
  EXPECT_GT(commits, 200);
}

// A mark whose journal is gone cannot come from a kill (the journal goes down first), only from
// a power failure that kept one write and lost the other: the index is reported damaged and
// the repair rebuilds it.
TEST(CrashPoints, AMarkWithoutItsJournalIsDamageTheRepairRebuilds) {
  TempFolder dir;
  std::string path = dir.file("log.dbf");
  createTable(path, 12);
  uint8_t mark[kJournalMarkSize];
  encodeJournalMark({0, 64, 12345}, mark);
  openFile(dir.file("log.cdx"), OpenMode::ReadWrite)->writeAt(kJournalMarkAt, mark, sizeof mark);
  TableScan s = scanTable(path, false);
  ASSERT_FALSE(s.problems.empty());
  EXPECT_NE(s.problems.front().find("journal is missing or damaged"), std::string::npos) << s.problems.front();
  EXPECT_THROW(Cursor::open(path), XbaseError);
  s = scanTable(path, true);
  expectSound(path, "after the repair");
  auto c = Cursor::open(path, {}, readOnlyOpen());
  expectEveryRecordInEveryTag(*c, "after the repair");
}
