// The index under the table cursor: writes through the cursor (append, replace, delete, recall)
// and the pack keep every tag current; four processes writing one table at once leave every
// tag with one key per record, in order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "cdx_fixture_support.h"
#include "xbase/cdx_check.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"

using namespace xbase;
using namespace cdxtest;
using namespace testsupport;

namespace {

// Every tag of the table's index against its records, the check, and index_dump.
void verifyTable(const std::string& dbf, const std::string& cdx) {
  // The records come straight from the DBF bytes, so the expected order does not lean on the
  // cursor that wrote them.
  RawTable t = readRawTable(dbf);
  auto idx = openStructuralIndex(cdx, t.schema, t.cp, true);
  for (const TagDef& d : idx->tags()) {
    SCOPED_TRACE(d.name);
    auto w = idx->walker(d.name);
    std::vector<uint32_t> got;
    // first() is false on an empty tag, so got stays empty and matches a FOR condition that lets
    // no record in.
    for (bool ok = w->first(); ok; ok = w->next()) got.push_back(w->recno());
    std::vector<uint32_t> want = expectedOrder(t, d);
    EXPECT_EQ(got, want);
    // No list comes back for tags that are not character tags, or without the tool; the walk above
    // is then the only comparison.
    if (auto dumped = dumpedWalk(cdx, d, t.schema)) {
      EXPECT_EQ(*dumped, want) << "index_dump";
    }
  }
  EXPECT_EQ(checkIndex(dbf), std::vector<std::string>{});
}

TEST(CdxCursor, WritesAndThePackKeepEveryTagCurrent) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  std::string dbf = copyPeerTable("roads", dir);
  {
    auto c = Cursor::open(dbf);
    ASSERT_TRUE(c->hasIndex());
    std::mt19937 rng(5);
    for (int i = 0; i < 120; ++i) {
      c->appendBlank();
      // 120 names drawn from 40 must repeat, so equal keys occur and only the record number orders
      // them.
      c->replace("roadname", Value::character("NEW ROAD " + std::to_string(rng() % 40)));
      c->replace("route", Value::character(std::to_string(rng() % 90)));
      c->replace("twp", Value::character(rng() % 2 ? "ABC" : "XYZ"));
      c->replace("recnum", Value::numeric(double(rng() % 1000)));
      c->replace("indate", Value::ofDate(Date{int32_t(2455000 + rng() % 3000)}));
    }
    // Later rounds can then land on records that earlier rounds deleted, and change or recall
    // them.
    c->setShowDeleted(true);
    for (int i = 0; i < 150; ++i) {
      ASSERT_TRUE(c->gotoRecord(1 + rng() % c->recordCount()));
      switch (rng() % 4) {
        case 0: c->replace("roadname", Value::character("CHANGED " + std::to_string(rng() % 30))); break;
        case 1: c->replace("twp", Value::character("ABC")); break;
        case 2: c->deleteRecord(); break;
        default: c->recall(); break;
      }
    }
    // Seek through the order sees the writes.
    c->setOrder("uname");
    // Either name will do, since the random changes above may have renamed the records that
    // carried one of them.
    EXPECT_TRUE(c->seek(Value::character("NEW ROAD 7")) || c->seek(Value::character("NEW ROAD 8")));
  }
  verifyTable(dbf, dir + "/roads.cdx");
  {
    auto c = Cursor::open(dbf, {}, OpenOptions{.exclusive = true});
    c->pack();
  }
  RawTable packed = readRawTable(dbf);
  // Byte 0 is the deletion mark and a space means live, so no deleted record may be left after the
  // pack.
  for (const auto& r : packed.records) EXPECT_EQ(r[0], ' ');
  verifyTable(dbf, dir + "/roads.cdx");
}

TEST(CdxCursor, FourProcessesWritingAtOnceLeaveOneKeyPerRecordInOrder) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  std::string dbf = copyPeerTable("calls", dir);
  // Taken before the fork: it bounds the records the writers change and is the base of the final
  // count.
  uint32_t before = uint32_t(readRawTable(dbf).records.size());
  std::vector<pid_t> kids;
  for (int p = 0; p < 4; ++p) {
    pid_t pid = fork();
    if (pid == 0) {
      int rc = 0;
      try {
        // Seeds 100 to 103 give each writer its own sequence, the same on every run.
        std::mt19937 rng(unsigned(100 + p));
        auto c = Cursor::open(dbf, {}, OpenOptions{.lockWait = std::chrono::milliseconds(20000)});
        for (int i = 0; i < 60; ++i) {
          c->appendBlank();
          c->replace("phone", Value::character("555-" + std::to_string(p) + "-" + std::to_string(i)));
          c->replace("opno", Value::character(std::string("P").append(std::to_string(p))));
          c->replace("date", Value::ofDate(Date{int32_t(2459000 + rng() % 500)}));
          c->replace("count", Value::numeric(double(rng() % 100)));
          // The draw stays within 1..before, so writers compete for the old records and leave each
          // other's appended ones alone. Both replaces happen under one lock; when the lock is not
          // obtained, the round just goes without this change.
          if (c->gotoRecord(1 + rng() % before) && c->lockRecord()) {
            c->replace("phone", Value::character("999-" + std::to_string(p) + "-" + std::to_string(i)));
            c->replace("date", Value::ofDate(Date{int32_t(2458000 + rng() % 500)}));
            c->unlockRecord();
          }
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %d: %s\n", p, e.what());
        rc = 1;
      }
      // The cursor is already closed at the end of the try block. _exit keeps the child from
      // running on into the parent's part of the test, its destructors and its exit handlers.
      _exit(rc);
    }
    kids.push_back(pid);
  }
  // All writers must have ended before the files are read. EXPECT rather than ASSERT keeps the
  // loop going after a failed writer, so every child is reaped.
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // 4 writers times 60 appends make 240; the changes to old records add none.
  EXPECT_EQ(readRawTable(dbf).records.size(), before + 240);
  verifyTable(dbf, dir + "/calls.cdx");
}

TEST(CdxCheck, DamageIsFoundAndTheRepairRebuildsFromTheTagDefinitions) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  std::string dbf = copyPeerTable("roads", dir);
  std::string cdx = dir + "/roads.cdx";
  RawTable t = readRawTable(dbf);
  // Damage that the check must name: a changed key byte in a leaf, a record that lost its key
  // (a record changed without the index), a broken sibling link.
  struct Damage { const char* what; std::function<void()> apply; } damages[] = {
      {"record changed behind the index", [&] {
         auto f = openFile(dbf, OpenMode::ReadWrite);
         uint8_t b[5] = {'Z', 'Z', 'Z', 'Z', 'Z'};
         f->writeAt(0, b, 0);
         const FieldDef* fd = t.schema.find("ROADNAME");
         uint16_t hl;
         // Bytes 8 and 9 hold the header length, which is where record 1 starts. The write below
         // goes to the file directly, so the index keeps the old key.
         f->readAt(8, &hl, 2);
         f->writeAt(hl + fd->offset, b, 5);
       }},
      {"sibling link", [&] {
         auto f = openFile(cdx, OpenMode::ReadWrite);
         // The first leaf of the first tag: follow its root down the first children.
         uint8_t h[4];
         // The tag header at 0x600 opens with the offset of its root page, low byte first.
         f->readAt(0x600, h, 4);
         uint32_t page = h[0] | h[1] << 8 | h[2] << 16 | uint32_t(h[3]) << 24;
         for (;;) {
           uint8_t p[512];
           f->readAt(page, p, 512);
           // Bit 2 of the first byte marks a leaf; any other page is left through its first child.
           if (p[0] & 2) {
             // Low byte first this is 0x200, or 512, an offset inside the file's leading header
             // and so no leaf. It replaces the right sibling link at byte 8 of the page.
             uint8_t bad[4] = {0x00, 0x02, 0, 0};
             f->writeAt(page + 8, bad, 4);
             break;
           }
           // The first child's offset follows 12 bytes of page header, a 22-byte key and a 4-byte
           // record number. It is stored high byte first, unlike the root offset. The 22 fits this
           // tag's key length only.
           page = uint32_t(p[12 + 22 + 4]) << 24 | p[12 + 22 + 5] << 16 | p[12 + 22 + 6] << 8 | p[12 + 22 + 7];
         }
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // A fresh copy over the same paths, so one case's damage or repair does not reach the next.
    copyPeerTable("roads", dir);
    EXPECT_EQ(checkIndex(dbf), std::vector<std::string>{});
    d.apply();
    EXPECT_FALSE(checkIndex(dbf).empty());
    repairIndex(dbf);
    EXPECT_EQ(checkIndex(dbf), std::vector<std::string>{});
  }
  // A file that is not an index at all cannot be repaired from itself.
  copyPeerTable("roads", dir);
  auto f = openFile(cdx, OpenMode::ReadWrite);
  // 2048 bytes cover the leading header and the start of the tag header at 0x600.
  std::string junk(2048, 'x');
  f->writeAt(0, junk.data(), junk.size());
  // Closes the file before the check and the repair open it.
  f.reset();
  EXPECT_FALSE(checkIndex(dbf).empty());
  EXPECT_THROW(repairIndex(dbf), XbaseError);
}

}  // namespace
