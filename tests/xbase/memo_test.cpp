// FPT memo files: block allocation, rewrites that stay in their blocks, growth to the end.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "xbase/error.h"
#include "xbase/fpt_file.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

TEST(FptFile, RewriteThatFitsStaysAndGrowthMovesToTheEnd) {
  TempFolder dir;
  auto f = FptFile::create(openFile(dir.file("m.fpt"), OpenMode::CreateReadWrite), "m.fpt", 64);
  EXPECT_EQ(f->nextFree(), 8u);  // 512 / 64: the first block after the header
  // The 0 says there is no earlier block to reuse. 8 bytes of block header and 10 of text fit one
  // block of 64.
  uint32_t a = f->write(std::string(10, 'a'), 0);
  EXPECT_EQ(a, 8u);
  uint32_t b = f->write(std::string(100, 'b'), 0);  // 8 + 100 bytes: two blocks
  EXPECT_EQ(b, 9u);
  EXPECT_EQ(f->nextFree(), 11u);
  // With the 8 header bytes, 120 makes exactly 128, two full blocks; 121 makes 129 and needs
  // three, blocks 11 to 13, so 14 is free next.
  struct Case { size_t length; uint32_t block; uint32_t nextFree; } cases[] = {
      {120, 9, 11},   // still fits its two blocks
      {3, 9, 11},     // shrinks in place
      {121, 11, 14},  // outgrows them (three blocks): to the end, the old blocks stay unused
  };
  // Each write is handed the block the one before returned, as a record's memo pointer would be.
  uint32_t at = b;
  for (const auto& c : cases) {
    at = f->write(std::string(c.length, 'c'), at);
    EXPECT_EQ(at, c.block) << c.length;
    EXPECT_EQ(f->nextFree(), c.nextFree) << c.length;
    EXPECT_EQ(f->read(at), std::string(c.length, 'c'));
  }
  EXPECT_EQ(f->read(a), std::string(10, 'a'));
  // The file reaches to the end of the last block, 14 * 64 = 896 bytes, although the last memo's
  // data ends at 833.
  EXPECT_EQ(f->file().size(), uint64_t(14) * 64);
  EXPECT_EQ(f->write("", 9), 0u);  // an empty memo is no memo
}

TEST(FptFile, BlockSizeOtherThan64) {
  TempFolder dir;
  auto f = FptFile::create(openFile(dir.file("m.fpt"), OpenMode::CreateReadWrite), "m.fpt", 32);
  // The first free block follows from the size: 512 / 32 = 16.
  EXPECT_EQ(f->write("hello", 0), 16u);
  auto g = FptFile::open(openFile(dir.file("m.fpt"), OpenMode::ReadOnly), "m.fpt");
  EXPECT_EQ(g->blockSize(), 32);
  EXPECT_EQ(g->read(16), "hello");
}

TEST(FptFile, PointersPastTheEndAreRefused) {
  TempFolder dir;
  auto f = FptFile::create(openFile(dir.file("m.fpt"), OpenMode::CreateReadWrite), "m.fpt", 64);
  uint32_t b = f->write("abc", 0);
  // b is the last block in use, so b + 1 is the first one past the end. check() reports by text,
  // where read() throws.
  EXPECT_FALSE(f->check(b + 1).empty());
  EXPECT_FALSE(f->check(2).empty());  // inside the header
  EXPECT_THROW(f->read(1000), XbaseError);
}

TEST(Memo, CursorRewritesKeepOrMoveBlocksAndOtherRecordsStayIntact) {
  TempFolder dir;
  auto c = Cursor::create(dir.file("t.dbf"), TableSchema({FieldDef::character("k", 2), FieldDef::memo("notes")},
                                                          TableVariant::Current));
  // Reads the pointer out of the current record on each call, so it follows moves and rewrites.
  auto ref = [&] { return readMemoRef(c->schema().field(1), c->record(), c->variant()); };
  c->appendBlank();
  c->replaceText("notes", "first version");
  uint32_t b1 = ref();
  c->appendBlank();
  c->replaceText("notes", "neighbour");
  ASSERT_TRUE(c->gotoRecord(1));
  c->replaceText("notes", "first, shorter");
  EXPECT_EQ(ref(), b1);
  c->replaceText("notes", std::string(500, 'z'));
  // The neighbour's memo lies behind the first one, so 500 bytes cannot grow in place and go to
  // the end.
  EXPECT_GT(ref(), b1);
  // Closes the table first, so that the checks below go through a fresh open.
  c.reset();
  auto r = Cursor::open(dir.file("t.dbf"));
  ASSERT_TRUE(r->gotoRecord(1));
  EXPECT_EQ(r->memo("notes").bytes, std::string(500, 'z'));
  ASSERT_TRUE(r->gotoRecord(2));
  EXPECT_EQ(r->memo("notes").bytes, "neighbour");
}

TEST(FptFile, AnExclusiveOpenWritesAppendedMemosInOneRunThatReadsAndRewritesSee) {
  TempFolder dir;
  auto f = FptFile::create(openFile(dir.file("m.fpt"), OpenMode::CreateReadWrite), "m.fpt", 64);
  f->setExclusive(true);
  uint64_t calls = fileCallsMade();
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(f->write(std::string(size_t(50 + i), char('a' + i % 26)), 0));
  EXPECT_EQ(fileCallsMade(), calls);  // held back: nothing written yet
  // The last text has 149 bytes, 157 with its header, and so takes three blocks.
  EXPECT_EQ(f->nextFree(), blocks.back() + 3);
  auto other = FptFile::open(openFile(dir.file("m.fpt"), OpenMode::ReadOnly), "m.fpt");
  EXPECT_FALSE(other->check(blocks[0]).empty());  // not on disk yet
  // A read and an in-place rewrite of a held-back memo see it.
  EXPECT_EQ(f->read(blocks[5]), std::string(55, 'f'));
  EXPECT_EQ(f->write("short", blocks[7]), blocks[7]);
  // 300 bytes outgrow the two blocks of a 58-byte memo, so this one moves behind all the others
  // while still held back.
  uint32_t grown = f->write(std::string(300, 'z'), blocks[8]);
  EXPECT_GT(grown, blocks.back());
  f->flush();
  for (int i = 0; i < 100; ++i) {
    // Entry 7 was rewritten in place. Entry 8 still shows its old text, because the longer version
    // went to new blocks and the old ones were left as they were.
    std::string want = i == 7 ? "short" : i == 8 ? std::string(58, 'i') : std::string(size_t(50 + i), char('a' + i % 26));
    EXPECT_EQ(other->read(blocks[size_t(i)]), want) << i;
  }
  EXPECT_EQ(other->read(grown), std::string(300, 'z'));
  // other was opened before the flush, yet must report the free block as it stands now.
  EXPECT_EQ(other->nextFree(), f->nextFree());
}
