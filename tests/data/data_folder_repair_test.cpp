// The scan and repair over damaged copies of a demo data folder whose call log holds a few
// hundred calls: each damage is named, mended from what the files still say (a damaged index
// from the tags the catalogue defines), what could not be kept is named as lost, every record
// the file held reads back with its contents, and a second scan finds nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "data/catalogue.h"
#include "data/demo_data.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/table_helpers.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"
#include "xbase/lock_scheme.h"
#include "xbase/scan.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using xbase::Cursor;
using xbase::ScanOptions;
using xbase::TableScan;

constexpr int kCalls = 300;

// What a record holds: its bytes with the memo pointers blanked, and its memo texts.
struct Snapshot {
  std::vector<std::string> bytes;
  std::vector<std::vector<std::string>> memos;
};

Snapshot snapshot(const std::string& dbf) {
  Snapshot s;
  auto c = th::openRead(dbf, true);
  const auto& fields = c->schema().fields();
  for (uint32_t r = 1; r <= c->recordCount(); ++r) {
    EXPECT_TRUE(c->gotoRecord(r)) << r;
    std::string rec(reinterpret_cast<const char*>(c->record()), c->schema().recordLength());
    std::vector<std::string> memos;
    for (const auto& f : fields) {
      if (!xbase::isMemoType(f.type)) continue;
      rec.replace(f.offset, f.length, f.length, ' ');
      memos.push_back(c->memo(f.name).bytes);
    }
    s.bytes.push_back(rec);
    s.memos.push_back(memos);
  }
  return s;
}

// The demo folder once, its call log grown to a few hundred calls with memo text, so that its
// tags have interior pages.
const std::string& pristineFolder() {
  static TempFolder root{"cw_repair_pristine"};
  static std::string data = [] {
    std::string d = root.sub("data");
    data::createDemoDataFolder(d);
    auto c = Cursor::open(d + "zlog.dbf");
    c->setBuffering(xbase::Buffering::Row);
    for (int i = 0; i < kCalls; ++i) {
      c->appendBlank();
      c->replaceText("logno", xbase::padRight(std::to_string(5000 + i), 10));
      c->replaceText("lname", "CALLER" + std::to_string(i % 37));
      c->replaceText("phone", "555-" + std::to_string(100 + i % 900) + "-" + std::to_string(1000 + i));
      c->replace("date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 1 + i % 12, 1 + i % 28)));
      c->replace("opcode", xbase::Value::numeric(i * 0.125));
      c->replaceText("notes", "Call " + std::to_string(i) + ": " + std::string(size_t(20 + i % 90), 'n'));
      if (i % 3 == 0) c->replaceText("actions", "Sent a crew, call " + std::to_string(i));
      c->commit();
    }
    return d;
  }();
  return data;
}

struct Office {
  TempFolder root{"cw_repair"};
  std::string data = root.sub("data");
  Office() {
    fs::copy(pristineFolder(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::string file(const std::string& name) const { return data + name; }
};

ScanOptions checking() { return ScanOptions{false, data::definedTags}; }
ScanOptions repairing() { return ScanOptions{true, data::definedTags}; }

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
  return joined(lines).find(part) != std::string::npos;
}

void patch(const std::string& path, uint64_t at, const std::string& bytes) {
  auto f = xbase::openFile(path, xbase::OpenMode::ReadWrite);
  f->writeAt(at, bytes.data(), bytes.size());
}

uint16_t read16(const std::string& path, uint64_t at) {
  std::string all = testsupport::readAll(path);
  return uint16_t(uint8_t(all[at]) | uint8_t(all[at + 1]) << 8);
}

std::string le16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }

// The first interior page of any tag (attribute 0 or 1), past the header and directory.
uint64_t interiorPage(const std::string& cdx) {
  std::string all = testsupport::readAll(cdx);
  for (uint64_t at = 1536; at + 512 <= all.size(); at += 512) {
    uint16_t attr = uint16_t(uint8_t(all[at]) | uint8_t(all[at + 1]) << 8);
    uint16_t keys = uint16_t(uint8_t(all[at + 2]) | uint8_t(all[at + 3]) << 8);
    if (attr <= 1 && keys > 1 && keys < 100) return at;
  }
  return 0;
}

// After a repair: every record as it was (memo text named as lost excepted), every tag of the
// catalogue there and in order, and nothing left for a second scan.
void expectWhole(const Office& o, const Snapshot& before, bool memosLost) {
  Snapshot after = snapshot(o.file("zlog.dbf"));
  ASSERT_EQ(after.bytes.size(), before.bytes.size());
  for (size_t r = 0; r < before.bytes.size(); ++r) {
    EXPECT_EQ(after.bytes[r], before.bytes[r]) << "record " << r + 1;
    for (size_t m = 0; m < before.memos[r].size(); ++m)
      EXPECT_EQ(after.memos[r][m], memosLost ? std::string() : before.memos[r][m]) << "record " << r + 1;
  }
  EXPECT_EQ(th::tagNames(o.file("zlog.dbf")), th::catalogueTagNames("zlog"));
  auto c = th::openRead(o.file("zlog.dbf"));
  c->setOrder("logno");
  EXPECT_TRUE(c->seek(xbase::Value::character("5150")));
  TableScan again = xbase::scanTable(o.file("zlog.dbf"), checking());
  EXPECT_TRUE(again.problems.empty()) << joined(again.problems);
}

}  // namespace

TEST(DataFolderRepair, EachDamageIsMendedFromWhatTheFilesStillSay) {
  struct Case {
    const char* name;
    std::function<void(const Office&)> damage;
    const char* problem;
    const char* repaired;
    bool memosLost = false;
  } cases[] = {
      {"header length too large",
       [](const Office& o) { patch(o.file("zlog.dbf"), 8, le16(read16(o.file("zlog.dbf"), 8) + 32)); },
       "but its field descriptors take", "header length set to"},
      {"header length too small",
       [](const Office& o) { patch(o.file("zlog.dbf"), 8, le16(read16(o.file("zlog.dbf"), 8) - 32)); },
       "but its field descriptors take", "header length set to"},
      {"record length wrong",
       [](const Office& o) { patch(o.file("zlog.dbf"), 10, le16(read16(o.file("zlog.dbf"), 10) + 3)); },
       "the record length says", "record length set to"},
      {"memo file missing", [](const Office& o) { fs::remove(o.file("zlog.fpt")); }, "its memo file is missing",
       "made a new, empty memo file zlog.fpt", true},
      {"index truncated", [](const Office& o) { fs::resize_file(o.file("zlog.cdx"), 1024 + 512 * 4); },
       "index", "index rebuilt from the tags the program defines"},
      {"index header zeroed", [](const Office& o) { patch(o.file("zlog.cdx"), 0, std::string(512, '\0')); },
       "index", "index rebuilt from the tags the program defines"},
      {"interior page zeroed",
       [](const Office& o) {
         uint64_t at = interiorPage(o.file("zlog.cdx"));
         ASSERT_GT(at, 0u);
         patch(o.file("zlog.cdx"), at, std::string(512, '\0'));
       },
       "index", "index rebuilt from the tags the program defines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Office o;
    Snapshot before = snapshot(o.file("zlog.dbf"));
    c.damage(o);
    std::string damaged = testsupport::readAll(o.file("zlog.dbf"));
    TableScan found = xbase::scanTable(o.file("zlog.dbf"), checking());
    EXPECT_TRUE(mentions(found.problems, c.problem)) << joined(found.problems);
    EXPECT_EQ(testsupport::readAll(o.file("zlog.dbf")), damaged) << "a check never writes";

    TableScan mended = xbase::scanTable(o.file("zlog.dbf"), repairing());
    EXPECT_TRUE(mentions(mended.repairs, c.repaired)) << joined(xbase::reportLines(mended));
    EXPECT_TRUE(mended.unrepaired.empty()) << joined(mended.unrepaired);
    EXPECT_EQ(testsupport::readAll(o.file("zlog.dbf.bak")), damaged);
    EXPECT_EQ(testsupport::readAll(o.file("zlog.dbf")).substr(8, 4),
              testsupport::readAll(pristineFolder() + "zlog.dbf").substr(8, 4));  // the lengths as they were
    if (c.memosLost) {
      size_t withMemo = 0;
      for (const auto& m : before.memos) withMemo += std::any_of(m.begin(), m.end(), [](auto& t) { return !t.empty(); });
      EXPECT_TRUE(mentions(mended.lost, std::to_string(withMemo) + " records lost their memo text"))
          << joined(mended.lost);
    } else {
      EXPECT_TRUE(mended.lost.empty()) << joined(mended.lost);
    }
    expectWhole(o, before, c.memosLost);
  }
}

// Another workstation holding the call log exclusively: named as in use, no problem of the
// folder; and the files a killed pack or copy left are named, then removed by the repair or by
// the next writer.
TEST(DataFolderRepair, ATableInUseIsNoProblemAndLeftoversOfAKilledPackGo) {
  Office o;
  {
    th::HeldElsewhere held([path = o.file("zlog.dbf")] {
      static std::unique_ptr<Cursor> c;
      xbase::OpenOptions ex;
      ex.exclusive = true;
      c = Cursor::open(path, {}, ex);
      return true;
    });
    ASSERT_TRUE(held.opened());
    for (const ScanOptions& options : {checking(), repairing()}) {
      TableScan s = xbase::scanTable(o.file("zlog.dbf"), options);
      EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
      EXPECT_NE(s.inUse.find("open exclusively by another workstation"), std::string::npos) << s.inUse;
      EXPECT_TRUE(s.unrepaired.empty());
    }
  }

  for (const char* left : {"zlog.dbf.new~", "zlog.fpt.new~", "zlog.cdx.new~"}) o.root.touch(std::string("data/") + left);
  TableScan s = xbase::scanTable(o.file("zlog.dbf"), checking());
  EXPECT_TRUE(s.problems.empty()) << joined(s.problems);
  for (const char* left : {"zlog.dbf.new~", "zlog.fpt.new~", "zlog.cdx.new~"})
    EXPECT_TRUE(mentions(s.leftovers, std::string(left) + " was left by an interrupted pack or copy")) << left;
  s = xbase::scanTable(o.file("zlog.dbf"), repairing());
  EXPECT_TRUE(mentions(s.repairs, "removed zlog.fpt.new~"));
  for (const char* left : {"zlog.dbf.new~", "zlog.fpt.new~", "zlog.cdx.new~"}) EXPECT_FALSE(o.root.has(std::string("data/") + left));

  // The next writer clears them too, but not a new table a writer still holds.
  o.root.touch("data/zname.fpt.new~");
  o.root.touch("data/zuser.dbf.new~");
  auto busy = xbase::openFile(o.file("zuser.dbf.new~"), xbase::OpenMode::ReadWrite);
  ASSERT_TRUE(busy->tryLock(xbase::kOpenLockByte, 1, xbase::LockKind::Exclusive));
  Cursor::open(o.file("zname.dbf"));
  Cursor::open(o.file("zuser.dbf"));
  EXPECT_FALSE(o.root.has("data/zname.fpt.new~"));
  EXPECT_TRUE(o.root.has("data/zuser.dbf.new~"));
}

// Random damage to the call log's index and memo file, many times over: the repair mends it
// all, names what it lost, and every record reads back with its contents.
TEST(DataFolderRepair, RandomDamageToIndexAndMemoFileIsAlwaysMended) {
  std::mt19937 rng(20240611);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const Snapshot pristine = snapshot(pristineFolder() + "zlog.dbf");
  std::vector<uint64_t> memoStarts;  // where the memos' blocks begin
  {
    auto c = th::openRead(pristineFolder() + "zlog.dbf");
    for (c->first(); !c->eof(); c->skip(1))
      for (const auto& f : c->schema().fields())
        if (uint32_t b = xbase::isMemoType(f.type) ? xbase::readMemoRef(f, c->record(), c->variant()) : 0) memoStarts.push_back(b * 64ull);
  }
  int trials = 0;
  for (; trials < 60 && std::chrono::steady_clock::now() < stop; ++trials) {
    Office o;
    std::string cdx = o.file("zlog.cdx"), fpt = o.file("zlog.fpt");
    auto pick = [&](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng); };
    std::string what;
    for (int k = 0, n = 1 + int(pick(3)); k < n; ++k) {
      uint64_t cdxSize = fs::exists(cdx) ? fs::file_size(cdx) : 0, fptSize = fs::exists(fpt) ? fs::file_size(fpt) : 0;
      switch (pick(7)) {
        case 0:  // random bytes anywhere in the index
          if (cdxSize) patch(cdx, pick(cdxSize), std::string(size_t(1 + pick(600)), char(pick(256))));
          what += "index bytes; ";
          break;
        case 1:  // an index page zeroed
          if (cdxSize > 512) patch(cdx, pick(cdxSize / 512) * 512, std::string(512, '\0'));
          what += "index page; ";
          break;
        case 2:
          if (cdxSize) fs::resize_file(cdx, pick(cdxSize));
          what += "index cut; ";
          break;
        case 3:  // the memo file's header, or its next free block
          if (fptSize) patch(fpt, pick(2) ? 0 : pick(8), std::string(size_t(1 + pick(8)), char(pick(256))));
          what += "memo header; ";
          break;
        case 4:  // a memo's block header: its type and length (damage inside the text is no damage a scan can see)
          if (fs::exists(fpt)) patch(fpt, memoStarts[pick(memoStarts.size())], std::string(8, char(pick(2) ? 0 : pick(256))));
          what += "memo block; ";
          break;
        case 5:
          if (fptSize) fs::resize_file(fpt, pick(fptSize));
          what += "memo cut; ";
          break;
        default:
          fs::remove(pick(2) ? cdx : fpt);
          what += "file removed; ";
      }
    }
    SCOPED_TRACE("trial " + std::to_string(trials) + ": " + what);
    TableScan mended = xbase::scanTable(o.file("zlog.dbf"), repairing());
    ASSERT_TRUE(mended.unrepaired.empty()) << joined(xbase::reportLines(mended));
    if (!mended.problems.empty()) {
      EXPECT_FALSE(mended.repairs.empty());
    }

    // Each record whole; its memo text as it was, or named as lost.
    Snapshot after = snapshot(o.file("zlog.dbf"));
    ASSERT_EQ(after.bytes.size(), pristine.bytes.size());
    std::string lost = joined(mended.lost);
    bool allLost = lost.find("lost their memo text") != std::string::npos || lost.find("lost its memo text") != std::string::npos;
    for (size_t r = 0; r < pristine.bytes.size(); ++r) {
      ASSERT_EQ(after.bytes[r], pristine.bytes[r]) << "record " << r + 1;
      if (after.memos[r] == pristine.memos[r]) continue;
      std::string n = std::to_string(r + 1);
      bool named = allLost || lost.find(" more)") != std::string::npos;
      for (const char* around : {"(#,", " #,", " #)", "(#)"}) {
        std::string pattern = around;
        named = named || lost.find(pattern.replace(pattern.find('#'), 1, n)) != std::string::npos;
      }
      EXPECT_TRUE(named) << "record " << n << " changed its memo text unreported:\n" << lost;
      for (size_t m = 0; m < after.memos[r].size(); ++m)
        EXPECT_TRUE(after.memos[r][m].empty() || after.memos[r][m] == pristine.memos[r][m])
            << "record " << n << ": a memo that is not its own: " << after.memos[r][m];
    }
    EXPECT_EQ(th::tagNames(o.file("zlog.dbf")), th::catalogueTagNames("zlog"));
    TableScan again = xbase::scanTable(o.file("zlog.dbf"), checking());
    EXPECT_TRUE(again.problems.empty()) << joined(again.problems);
  }
  EXPECT_GE(trials, 10);
}
