// Writes through the index on copies of the peer's tables: appends, key changes, deletions and
// a mass change that empties and frees pages, then reuse of the freed pages. After each round
// every tag walks in key order, the check finds nothing, and an independent reader (index_dump)
// lists every character tag in this engine's tree order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "cdx_fixture_support.h"
#include "xbase/cdx_build.h"
#include "xbase/cdx_check.h"
#include "xbase/cdx_page.h"
#include "xbase/error.h"
#include "xbase/index_api.h"
#include "xbase/key_encoding.h"

using namespace xbase;
using namespace cdxtest;
using namespace testsupport;

namespace {

std::vector<uint32_t> walk(StructuralIndex& idx, const std::string& tag) {
  auto w = idx.walker(tag);
  std::vector<uint32_t> out;
  for (bool ok = w->first(); ok; ok = w->next()) out.push_back(w->recno());
  return out;
}

void verify(StructuralIndex& idx, const RawTable& t, const std::string& cdx, bool withDump) {
  for (const TagDef& d : idx.tags()) {
    SCOPED_TRACE(d.name);
    std::vector<uint32_t> want = expectedOrder(t, d);
    ASSERT_EQ(walk(idx, d.name), want);
    if (!withDump) continue;
    if (auto dumped = dumpedWalk(cdx, d, t.schema)) {
      EXPECT_EQ(*dumped, want) << "index_dump";
    }
  }
  EXPECT_EQ(checkIndexFile(cdx, t.schema, t.cp, t.rangeScan(), uint32_t(t.records.size())), std::vector<std::string>{});
}

void setText(RawTable& t, uint32_t r, const char* field, const std::string& v) {
  const FieldDef* f = t.schema.find(field);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(encodeField(*f, Value::character(v), reinterpret_cast<uint8_t*>(t.records[r - 1].data()), t.schema.variant()));
}

void setValue(RawTable& t, uint32_t r, const char* field, const Value& v) {
  const FieldDef* f = t.schema.find(field);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(encodeField(*f, v, reinterpret_cast<uint8_t*>(t.records[r - 1].data()), t.schema.variant()));
}

// n records named N0, N1, ... with the quantities 1 to n.
RawTable namesAndQuantities(int n) {
  TableSchema s({FieldDef::character("name", 8), FieldDef::numeric("qty", 5)}, TableVariant::Current);
  RawTable t{s, CodePage::Cp1252, {}};
  for (int i = 0; i < n; ++i) {
    t.records.push_back(s.blankRecord());
    setText(t, uint32_t(i + 1), "NAME", std::string("N").append(std::to_string(i)));
    setValue(t, uint32_t(i + 1), "QTY", Value::numeric(i + 1));
  }
  return t;
}

class Writer {
 public:
  Writer(RawTable& t, StructuralIndex& idx) : t_(t), idx_(idx) {}
  // Applies a change to record r (0: append a copy of `from`) as one commit would.
  template <class F>
  uint32_t change(uint32_t r, uint32_t from, F edit) {
    std::string before;
    if (r == 0) {
      t_.records.push_back(t_.records[from - 1]);
      t_.records.back()[0] = ' ';
      r = uint32_t(t_.records.size());
    } else {
      before = t_.records[r - 1];
    }
    edit(r);
    BufferRecord after = t_.at(r);
    if (before.empty()) {
      idx_.recordChanged(r, nullptr, after);
    } else {
      BufferRecord old(t_.schema, reinterpret_cast<const uint8_t*>(before.data()), t_.cp, r);
      idx_.recordChanged(r, &old, after);
    }
    return r;
  }

 private:
  RawTable& t_;
  StructuralIndex& idx_;
};

std::string randomWord(std::mt19937& rng, size_t maxLen) {
  static const char* words[] = {"OAK", "ELM", "PINE", "HILL", "LAKE", "RIVER", "BAY", "CEDAR", "\xe9T\xc9", "north"};
  std::string s;
  size_t n = 1 + rng() % 3;
  for (size_t i = 0; i < n; ++i) s += std::string(i ? " " : "") + words[rng() % 10];
  if (rng() % 5 == 0) s.clear();  // blank keys too
  return s.substr(0, maxLen);
}

TEST(CdxWrite, RandomWritesKeepEveryTagInOrderAndReadableByAnotherReader) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  std::string dbf = dir + "/roads.dbf", cdx = dir + "/roads.cdx";
  copyFile(peerFixture("roads.dbf"), dbf);
  copyFile(peerFixture("roads.cdx"), cdx);
  RawTable t = readRawTable(dbf);
  auto idx = openStructuralIndex(cdx, t.schema, t.cp, false);
  Writer w(t, *idx);
  std::mt19937 rng(7);
  auto edit = [&](uint32_t r) {
    switch (rng() % 5) {
      case 0: setText(t, r, "ROADNAME", randomWord(rng, 32)); break;
      case 1: setValue(t, r, "RECNUM", Value::numeric(double(rng() % 500))); break;
      case 2: setValue(t, r, "INDATE", rng() % 4 ? Value::ofDate(Date{int32_t(2450000 + rng() % 9000)}) : Value::null()); break;
      case 3: setText(t, r, "TWP", rng() % 2 ? "ABC" : "XYZ"); break;
      default: setValue(t, r, "BEGLOG", Value::numeric((double(rng() % 20000) - 10000) / 100)); break;
    }
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    for (int commit = 0; commit < 250; ++commit) {
      idx->beginUpdate();
      int n = 1 + int(rng() % 4);
      for (int k = 0; k < n; ++k) {
        uint32_t count = uint32_t(t.records.size());
        switch (rng() % 3) {
          case 0: w.change(0, 1 + rng() % count, edit); break;
          case 1: w.change(1 + rng() % count, 0, edit); break;
          default: w.change(1 + rng() % count, 0, [&](uint32_t r) { t.records[r - 1][0] = rng() % 2 ? '*' : ' '; }); break;
        }
      }
      idx->endUpdate();
    }
    verify(*idx, t, cdx, round == 2);
  }
  // Every road the same name empties most pages of the name tags; appends then reuse them.
  idx->beginUpdate();
  for (uint32_t r = 1; r <= t.records.size(); ++r) w.change(r, 0, [&](uint32_t rr) { setText(t, rr, "ROADNAME", "SAME"); });
  idx->endUpdate();
  verify(*idx, t, cdx, true);
  uint64_t size = std::filesystem::file_size(cdx);
  for (int i = 0; i < 200; ++i) {
    idx->beginUpdate();
    w.change(0, 1 + rng() % 300, edit);
    idx->endUpdate();
  }
  verify(*idx, t, cdx, true);
  EXPECT_LT(std::filesystem::file_size(cdx), size + 40 * kCdxPage) << "freed pages were not reused";

  // A second open sees every write of the first (change counter), and an index rebuilt here
  // from the same definitions walks the same.
  auto other = openStructuralIndex(cdx, t.schema, t.cp, true);
  for (const TagDef& d : idx->tags()) EXPECT_EQ(walk(*other, d.name), walk(*idx, d.name)) << d.name;
  idx->beginUpdate();
  w.change(0, 5, [&](uint32_t r) { setText(t, r, "ROADNAME", "AAAA FIRST"); });
  idx->endUpdate();
  auto ow = other->walker("uname");
  ASSERT_TRUE(ow->seek(other->searchKey("uname", Value::character("AAAA FIRST"))));
  EXPECT_EQ(ow->recno(), uint32_t(t.records.size()));
  buildIndexFile(dir + "/again.cdx", t.schema, t.cp, idx->tags(), t.scan());
  auto again = openStructuralIndex(dir + "/again.cdx", t.schema, t.cp, true);
  for (const TagDef& d : idx->tags()) EXPECT_EQ(walk(*again, d.name), walk(*idx, d.name)) << d.name;
}

TEST(CdxWrite, AFailedChangeOrBuildLeavesTheIndexAsItWas) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  RawTable t = namesAndQuantities(300);
  const TableSchema s = t.schema;
  std::string cdx = dir + "/t.cdx";
  // The second key cannot be computed for a record named X with no quantity.
  buildIndexFile(cdx, s, t.cp, {{"name", "name", "", false, false}, {"ratio", "STR(IIF(name = 'X', 1 / qty, qty), 5)", "", false, false}},
                 t.scan());
  auto idx = openStructuralIndex(cdx, s, t.cp, false);
  Writer w(t, *idx);
  std::vector<uint32_t> names = walk(*idx, "name");
  idx->beginUpdate();
  w.change(2, 0, [&](uint32_t r) { setValue(t, r, "QTY", Value::numeric(1000)); });
  EXPECT_THROW(w.change(1, 0, [&](uint32_t r) {
    setText(t, r, "NAME", "X");
    setValue(t, r, "QTY", Value::numeric(0));
  }), XbaseError);
  EXPECT_NO_THROW(idx->endUpdate());  // the table's commit calls it on its way out
  EXPECT_EQ(walk(*idx, "name"), names) << "nothing of the failed commit reached the index";
  t = namesAndQuantities(300);
  EXPECT_EQ(checkIndexFile(cdx, s, t.cp, t.rangeScan(), 300), std::vector<std::string>{});

  // Builds that cannot be made are refused and keep the index there.
  struct Bad { TagDef tag; } bad[] = {
      {{"name", "qty", "", false, false}},              // a second tag of that name
      {{"toolongname1", "qty", "", false, false}},      // more than 10 characters
      {{"2nd", "qty", "", false, false}},               // starts with a digit
      {{"empty", "TRIM(name)", "", false, false}},      // no key on a blank record
      {{"cond", "name", "qty + 1", false, false}},      // a condition that is not true/false
      {{"nofield", "nosuch", "", false, false}},
  };
  for (const Bad& b : bad) {
    EXPECT_THROW(idx->createTags({b.tag}, t.scan()), XbaseError) << b.tag.name;
    EXPECT_EQ(idx->tags().size(), 2u);
  }
  EXPECT_EQ(walk(*idx, "name"), names);
  // A key that fails on a record while building leaves the old file in place.
  t.records[9][0] = ' ';
  setText(t, 10, "NAME", "X");
  setValue(t, 10, "QTY", Value::numeric(0));
  EXPECT_THROW(idx->reindex(t.scan()), XbaseError);
  EXPECT_EQ(walk(*idx, "name"), names);
  EXPECT_FALSE(std::filesystem::exists(cdx + ".tmp"));
}

// Tags are sorted side by side and their sorts end in any order; the trees still lie in the file
// in the order the sorts were handed out, so a build's bytes never depend on how its threads ran.
TEST(CdxBuild, TreesLieInTheSameOrderWhicheverSortEndsFirst) {
  TempFolder tmp;
  const std::string cdx = tmp.path() + "/t.cdx";
  RawTable t = namesAndQuantities(300);
  const TableSchema s = t.schema;
  const std::vector<TagDef> defs = {{"name", "name", "", false, false}, {"qty", "STR(qty,5)", "", false, false}};
  buildIndexFile(cdx, s, t.cp, defs, t.scan(), {1});
  const std::string oneThread = readAll(cdx);
  // Two threads, one sort each: the wider key's tree, handed out first, is held until the other
  // tree is done.
  std::mutex mu;
  std::condition_variable cv;
  bool secondDone = false;
  CdxBuildOptions two{.threads = 2};
  two.treeSorted = [&](size_t tag) {
    std::unique_lock<std::mutex> lock(mu);
    if (tag == 1) {
      secondDone = true;
      cv.notify_all();
    } else {
      cv.wait_for(lock, std::chrono::seconds(10), [&] { return secondDone; });
    }
  };
  buildIndexFile(cdx, s, t.cp, defs, t.scan(), two);
  EXPECT_TRUE(secondDone);
  EXPECT_TRUE(readAll(cdx) == oneThread) << "the trees lie elsewhere when the second sort ends first";
  EXPECT_EQ(checkIndexFile(cdx, s, t.cp, t.rangeScan(), 300), std::vector<std::string>{});
}

TEST(CdxWrite, AWalkerStandingInATagSeesWritesMadeThroughTheSameOpen) {
  TempFolder tmp;
  const std::string dir = tmp.path();
  TableSchema s({FieldDef::character("name", 8)}, TableVariant::Current);
  RawTable t{s, CodePage::Cp1252, {s.blankRecord()}};
  setText(t, 1, "NAME", "A");
  std::string cdx = dir + "/t.cdx";
  buildIndexFile(cdx, s, t.cp, {{"name", "name", "", false, false}}, t.scan());
  auto idx = openStructuralIndex(cdx, s, t.cp, false);
  Writer w(t, *idx);
  auto held = idx->walker("name");
  ASSERT_TRUE(held->first());
  // Enough keys after the one the walker stands on to split its page.
  for (int i = 0; i < 200; ++i) w.change(0, 1, [&](uint32_t r) { setText(t, r, "NAME", "B" + std::to_string(i)); });
  std::vector<uint32_t> got{held->recno()};
  while (held->next()) got.push_back(held->recno());
  EXPECT_EQ(got, expectedOrder(t, idx->tags()[0]));
}

TEST(CdxPage, LeafEntriesRoundTripInEveryWidth) {
  struct Case { int keyLength; uint32_t maxRecno; int bytes; } cases[] = {
      {10, 338, 3}, {7, 338, 3}, {47, 338, 3}, {41, 5109, 4}, {10, 70359, 4}, {18, 70359, 4},
      {240, 1000000, 5}, {1, 0xFFFFFFFFu, 5}, {8, 16777215, 4}, {8, 16777216, 5},
  };
  std::mt19937 rng(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyLength);
    LeafLayout l = chooseLeafLayout(c.keyLength, c.maxRecno);
    EXPECT_EQ(l.bytesPerEntry, c.bytes) << c.maxRecno;
    EXPECT_GE(l.recBits >= 32 ? 0xFFFFFFFFull : (1ull << l.recBits) - 1, c.maxRecno);
    for (uint8_t pad : {uint8_t(' '), uint8_t(0)}) {
      // Sorted keys sharing prefixes and pad, some all pad.
      std::vector<std::string> keys;
      for (int i = 0; i < 400; ++i) {
        std::string k(size_t(c.keyLength), char(pad));
        size_t len = rng() % (size_t(c.keyLength) + 1);
        for (size_t j = 0; j < len; ++j) k[j] = "AB \x01\xff"[rng() % 5];
        keys.push_back(k);
      }
      std::sort(keys.begin(), keys.end());
      std::string flat;
      std::vector<uint32_t> recnos;
      for (auto& k : keys) {
        flat += k;
        recnos.push_back(c.maxRecno - uint32_t(rng() % 5));
      }
      size_t done = 0;
      while (done < keys.size()) {
        uint8_t page[kCdxPage];
        size_t took = packLeaf(reinterpret_cast<const uint8_t*>(flat.data()) + done * size_t(c.keyLength),
                               recnos.data() + done, keys.size() - done, c.keyLength, pad, l, kAttrLeaf, page);
        ASSERT_GT(took, 0u);
        CdxNode n;
        decodeNode(page, kCdxPage * 4, c.keyLength, pad, n);
        ASSERT_EQ(n.count(), took);
        for (size_t i = 0; i < took; ++i) {
          ASSERT_EQ(n.key(i), keys[done + i]);
          ASSERT_EQ(n.recnos[i], recnos[done + i]);
        }
        EXPECT_EQ(getLe16(page + 12), kLeafPool - leafBytes(n, pad, l)) << "free bytes";
        done += took;
      }
    }
  }
}

TEST(CdxPage, DamagedPagesAreReportedNotFollowed) {
  uint8_t page[kCdxPage] = {};
  CdxNode n;
  n.keyLength = 10;
  n.attr = kAttrLeaf;
  n.keys = std::string("AAAAAAAAAABBBBBBBBBB");
  n.recnos = {1, 2};
  LeafLayout l = chooseLeafLayout(10, 2);
  ASSERT_TRUE(encodeLeaf(n, ' ', l, page));
  struct Damage { size_t at; uint8_t value; } damages[] = {
      {2, 0xFF},  // key count beyond the page
      {23, 0},    // zero bytes per entry
      {23, 9},    // more than eight bytes per entry
      {20, 40},   // record bits beyond the entry
      {0, 7},     // unknown attributes
      {24 + 2, 0xFF},  // counts beyond the key length
  };
  for (const Damage& d : damages) {
    uint8_t bad[kCdxPage];
    std::memcpy(bad, page, kCdxPage);
    bad[d.at] = d.value;
    CdxNode out;
    EXPECT_THROW(decodeNode(bad, 4096, 10, ' ', out), XbaseError) << d.at;
  }
}

}  // namespace
