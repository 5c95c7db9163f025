// Damaged files give a clear error, never a crash: a table of hand-made damages, then random
// mutations of the peer fixtures read through every path of the engine (fuzz-style, in ctest).
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine_support.h"
#include "xbase/error.h"
#include "xbase/scan.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// The tests patch bytes in copies of known tables, write them to a temporary folder and read them
// back, expecting an XbaseError or a clean read and nothing else. put16 and put32 store numbers
// low byte first, as the table header keeps them, and readEverything drives the walk over records,
// fields and memos. Fixed damages are checked against the wording of their messages, while random
// ones are only counted as refused or read.
void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}
// Stores four bytes, low byte first: 100000 is 0x000186A0 and becomes A0 86 01 00. The range is
// not checked, so the caller must make sure that at + 4 lies within the string.
void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}

// Opens, walks every record (deleted included) and reads every field and memo.
void readEverything(const std::string& path) {
  auto c = Cursor::open(path);
  c->setShowDeleted(true);
  for (bool ok = c->first(); ok; ok = c->skip())
    for (const auto& f : c->schema().fields()) (void)c->get(f.name);
  // The way back loads whole records instead of single fields, so both directions and both ways of
  // reading are used.
  for (bool ok = c->last(); ok; ok = c->skip(-1)) (void)c->record();
  // On a table without records this asks for record 0, which is refused with false, and the result
  // is ignored.
  c->gotoRecord(c->recordCount());
}

}  // namespace

TEST(DamagedFiles, EachDamageGivesAClearError) {
  TempFolder dir;
  std::string good = readAll(copyPeerTable("roads", dir.path()));
  uint16_t hlen = uint16_t(uint8_t(good[8]) | uint8_t(good[9]) << 8);
  // Each entry builds its bytes when called, from its own copy of the good table, so damages never
  // add up. Offsets 4, 8 and 10 are the record count, header length and record length; 32 starts
  // the first field's entry, with its type at 11 and its width at 16. A header length of 32 + 32 *
  // 3 + 1 = 129 leaves room for three fields only.
  struct Case { const char* name; std::function<std::string()> bytes; const char* message; } cases[] = {
      {"empty file", [] { return std::string(); }, "header is cut short"},
      {"truncated header", [&] { return good.substr(0, 20); }, "header is cut short"},
      {"truncated field list", [&] { return good.substr(0, 100); }, "header is cut short"},
      {"field count beyond the header", [&] { auto b = good; put16(b, 8, 32 + 32 * 3 + 1); return b; },
       "field list runs past the header"},
      {"record count beyond the file", [&] { auto b = good; put32(b, 4, 100000); return b; },
       "header counts 100000 records but the file holds 338"},
      {"record length not its fields'", [&] { auto b = good; put16(b, 10, 50); return b; },
       "record length does not match its fields"},
      {"unknown field type", [&] { auto b = good; b[32 + 11] = 'Q'; return b; }, "unknown type"},
      {"field without width", [&] { auto b = good; b[32 + 16] = 0; return b; }, "has no width"},
      {"not a table", [] { return std::string("#!/bin/sh\necho this is no table at all, only text padding it out\n"); },
       "does not begin like a table"},
      {"header length past the file", [&] { auto b = good.substr(0, 400); put16(b, 8, 2000); return b; },
       "header is cut short"},
  };
  (void)hlen;
  for (const auto& c : cases) {
    writeAll(dir.file("roads.dbf"), c.bytes());
    try {
      readEverything(dir.file("roads.dbf"));
      ADD_FAILURE() << c.name << ": no error";
    } catch (const XbaseError& e) {
      // The message has to name both the damage and the file. An exception of another type is not
      // caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("roads.dbf"), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(DamagedFiles, MemoDamageIsReportedWhenTheMemoIsRead) {
  TempFolder dir;
  std::string path = copyPeerTable("calls", dir.path());
  std::string dbf = readAll(path);
  // Records start at 712 and are 128 bytes long, so this is byte 960, at offset 120 within record
  // 2.
  put32(dbf, 712 + 1 * 128 + 120, 0x00FFFFFF);  // record 2, NOTES: far past the memo file
  writeAll(path, dbf);
  // Opening succeeds because the damage lies in one record's memo pointer, which is followed only
  // when that memo is read.
  auto c = Cursor::open(path);
  ASSERT_TRUE(c->gotoRecord(2));
  EXPECT_EQ(c->text("logno").bytes.substr(0, 6), "000101");  // the rest of the record reads
  try {
    c->memo("notes").bytes;
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Corrupt);
    EXPECT_NE(std::string(e.what()).find("past the end of the memo file"), std::string::npos) << e.what();
  }
  std::string fpt = readAll(dir.file("calls.fpt"));
  writeAll(dir.file("calls.fpt"), fpt.substr(0, 100));
  // A memo file cut down to 100 bytes already stops the open, unlike the bad pointer above.
  EXPECT_THROW(Cursor::open(path), XbaseError);
  std::remove(dir.file("calls.fpt").c_str());
  try {
    Cursor::open(path);
    FAIL();
  } catch (const XbaseError& e) {
    EXPECT_NE(std::string(e.what()).find("memo file of calls.dbf is missing"), std::string::npos) << e.what();
  }
}

TEST(DamagedFiles, RandomMutationsNeverCrashTheReaders) {
  TempFolder dir;
  // Small seeds: roads whole, the first 40 records of calls and big (their counts cut to fit).
  struct Seed { std::string name, dbf, fpt; };
  std::vector<Seed> seeds;
  for (const char* t : {"roads", "calls", "big"}) {
    Seed s{t, readAll(peerFixture(std::string(t) + ".dbf")), {}};
    if (std::string(t) != "big") s.fpt = readAll(peerFixture(std::string(t) + ".fpt"));
    if (std::string(t) != "roads") {
      uint16_t hl = uint16_t(uint8_t(s.dbf[8]) | uint8_t(s.dbf[9]) << 8);
      uint16_t rl = uint16_t(uint8_t(s.dbf[10]) | uint8_t(s.dbf[11]) << 8);
      s.dbf = s.dbf.substr(0, size_t(hl) + 40u * rl) + "\x1a";
      // The count has to match the 40 records kept, or the seed would be refused for its count
      // before any mutation.
      put32(s.dbf, 4, 40);
    }
    seeds.push_back(std::move(s));
  }
  // Clears the lowest bit of the table flags, which announces a structural index, as no index file
  // is written beside the tables. Byte 29 is put back unchanged because put16 writes both.
  for (auto& s : seeds) put16(s.dbf, 28, uint16_t(uint8_t(s.dbf[28]) & ~1) | uint16_t(uint8_t(s.dbf[29]) << 8));
  // The fixed seed repeats the same mutations on every run, so a failing iteration can be reached
  // again.
  std::mt19937 rng(12345);
  int errors = 0, clean = 0;
  std::set<std::string> dirtyMemo, written;
  constexpr int kIterations = 3000;
  for (int it = 0; it < kIterations; ++it) {
    const Seed& s = seeds[size_t(it) % seeds.size()];
    std::string dbf = s.dbf, fpt = s.fpt;
    bool memoSide = !fpt.empty() && rng() % 3 == 0;
    std::string& target = memoSide ? fpt : dbf;
    size_t span = rng() % 4 == 0 ? target.size() : std::min<size_t>(target.size(), 600);  // headers mostly
    switch (rng() % 4) {
      case 0:  // flip a few bytes
        for (int k = 0, n = 1 + int(rng() % 8); k < n; ++k) target[rng() % span] = char(rng());
        break;
      case 1:  // cut the file short
        target.resize(rng() % target.size());
        break;
      case 2:  // a random 32-bit value over a header field
        // The offset is at most 12, so the four bytes end within the 16 just checked.
        if (target.size() >= 16) put32(target, rng() % 13, uint32_t(rng()));
        break;
      default:  // random bytes over a stretch
        for (size_t k = rng() % span, e = std::min(target.size(), k + rng() % 64); k < e; ++k) target[k] = char(rng());
    }
    writeAll(dir.file(s.name + ".dbf"), dbf);
    // dirtyMemo names the tables whose memo file on disk is mutated. When the next round for such
    // a table damages the .dbf instead, the good memo file must be written back first, or both
    // files would be damaged at once.
    if (!fpt.empty() && (memoSide || dirtyMemo.count(s.name))) {  // the big memo files only when needed
      writeAll(dir.file(s.name + ".fpt"), fpt);
      if (memoSide) dirtyMemo.insert(s.name);
      else dirtyMemo.erase(s.name);
    } else if (!fpt.empty() && !written.count(s.name)) {
      writeAll(dir.file(s.name + ".fpt"), fpt);
    }
    written.insert(s.name);
    try {
      readEverything(dir.file(s.name + ".dbf"));
      ++clean;
    } catch (const XbaseError&) {
      ++errors;
    }
    // Stands outside the try, so the scan may report problems but must not throw. It runs without
    // repair.
    TableScan scan = scanTable(dir.file(s.name + ".dbf"), false);  // the scan reads the same bytes
    (void)scan;
  }
  EXPECT_EQ(errors + clean, kIterations);
  // Guards against mutations that miss: more than 300 of the 3000 rounds must end in an error.
  EXPECT_GT(errors, kIterations / 10);
}
