// Indexes written by another xBase engine: every tag walks here in exactly the order that engine
// walked it (deleted records included), every record's own key is found by a seek, and a
// rebuild from the tag definitions gives the same walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cdx_fixture_support.h"
#include "xbase/cdx_build.h"
#include "xbase/cdx_check.h"
#include "xbase/error.h"
#include "xbase/index_api.h"
#include "xbase/key_encoding.h"

using namespace xbase;
using namespace cdxtest;
using namespace testsupport;

namespace {

std::vector<uint32_t> walk(StructuralIndex& idx, const std::string& tag, bool backwards = false) {
  auto w = idx.walker(tag);
  std::vector<uint32_t> out;
  for (bool ok = backwards ? w->last() : w->first(); ok; ok = backwards ? w->prev() : w->next())
    out.push_back(w->recno());
  if (backwards) std::reverse(out.begin(), out.end());
  return out;
}

void expectWalksAsListed(StructuralIndex& idx, const RawTable& t, const std::vector<OrderTag>& order) {
  std::vector<TagDef> defs = idx.tags();
  ASSERT_EQ(defs.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i].name);
    EXPECT_EQ(defs[i].name, order[i].name.size() ? std::string(defs[i].name) : "");
    EXPECT_TRUE(idx.hasTag(order[i].name));
    EXPECT_EQ(defs[i].keyExpr, order[i].key);
    EXPECT_EQ(defs[i].forExpr, order[i].forExpr);
    EXPECT_EQ(defs[i].descending, order[i].descending);
    EXPECT_EQ(walk(idx, order[i].name), order[i].recnos);
    EXPECT_EQ(walk(idx, order[i].name, true), order[i].recnos) << "walked from the end";
  }
  (void)t;
}

class PeerIndex : public ::testing::TestWithParam<const char*> {};

TEST_P(PeerIndex, EveryTagWalksInThePeerOrderAndFindsEveryKey) {
  std::string name = GetParam();
  RawTable t = readRawTable(peerFixture(name + ".dbf"));
  auto order = readOrderFile(peerFixture(name + ".order"));
  auto idx = openStructuralIndex(peerFixture(name + ".cdx"), t.schema, t.cp, true);
  expectWalksAsListed(*idx, t, order);
  for (const OrderTag& o : order) {
    SCOPED_TRACE(o.name);
    auto w = idx->walker(o.name);
    size_t misses = 0;
    for (uint32_t r : o.recnos) {
      BufferRecord rec = t.at(r);
      auto key = idx->recordKey(o.name, rec);
      ASSERT_TRUE(key.has_value());
      if (!w->seek(*key) || w->key() != *key) ++misses;
      if (!w->seekRecord(r, rec) || w->recno() != r) ++misses;
    }
    EXPECT_EQ(misses, 0u);
    // Records the FOR condition leaves out are not in the tag.
    if (!o.forExpr.empty()) {
      size_t excluded = 0;
      for (uint32_t r = 1; r <= t.records.size(); ++r)
        if (!idx->recordKey(o.name, t.at(r))) ++excluded;
      EXPECT_EQ(excluded + o.recnos.size(), t.records.size());
    }
  }
}

TEST_P(PeerIndex, RebuiltFromTheTagDefinitionsWalksTheSame) {
  std::string name = GetParam();
  RawTable t = readRawTable(peerFixture(name + ".dbf"));
  auto order = readOrderFile(peerFixture(name + ".order"));
  auto peer = openStructuralIndex(peerFixture(name + ".cdx"), t.schema, t.cp, true);
  TempFolder tmp;
  const std::string dir = tmp.path();
  for (unsigned threads : {1u, 0u}) {
    SCOPED_TRACE(threads);
    buildIndexFile(dir + "/" + name + ".cdx", t.schema, t.cp, peer->tags(), t.scan(), {threads});
    auto idx = openStructuralIndex(dir + "/" + name + ".cdx", t.schema, t.cp, true);
    expectWalksAsListed(*idx, t, order);
  }
}

// Over 65,535 records the build keys many records at once, read in order or by ranges on several
// threads, conditional tags apart from the others: each tag must still hold exactly its records,
// equal keys in record order.
TEST(PeerIndexBuild, ConditionalAndUniqueTagsOverManyBatchesHoldTheirRecordsInOrder) {
  RawTable t = readRawTable(peerFixture("big.dbf"));
  std::vector<TagDef> defs = {{"code", "CODE", "", false, false},
                              {"someqty", "QTY", "QTY > 50", false, false},
                              {"onecode", "CODE", "", false, true},
                              {"codeday", "CODE + DTOS(DAY)", "QTY < 30", true, false}};
  std::vector<std::vector<uint32_t>> expected;
  for (const TagDef& d : defs) expected.push_back(expectedOrder(t, d));
  KeyBuilder code("CODE", "", t.schema);
  std::vector<uint32_t> firsts;  // the unique tag keeps the first record of each key
  for (uint32_t r : expected[2])
    if (firsts.empty() || code.key(t.at(firsts.back())) != code.key(t.at(r))) firsts.push_back(r);
  expected[2] = firsts;
  ASSERT_LT(expected[1].size(), t.records.size());
  TempFolder tmp;
  for (bool byRanges : {false, true})
    for (unsigned threads : {1u, 0u}) {
      SCOPED_TRACE(std::to_string(threads) + (byRanges ? " threads, by ranges" : " threads, in order"));
      RecordScan scan = byRanges ? RecordScan(t.rangeScan(), uint32_t(t.records.size())) : t.scan();
      buildIndexFile(tmp.path() + "/big.cdx", t.schema, t.cp, defs, scan, {threads});
      auto idx = openStructuralIndex(tmp.path() + "/big.cdx", t.schema, t.cp, true);
      for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(walk(*idx, defs[i].name), expected[i]) << defs[i].name;
        EXPECT_EQ(walk(*idx, defs[i].name, true), expected[i]) << defs[i].name << " walked from the end";
      }
      EXPECT_EQ(checkIndexFile(tmp.path() + "/big.cdx", t.schema, t.cp, t.rangeScan(), uint32_t(t.records.size())),
                std::vector<std::string>{});
    }
  // A table that ends before the count it gave builds nothing.
  RecordScan cut(t.rangeScan(), uint32_t(t.records.size() + 5));
  EXPECT_THROW(buildIndexFile(tmp.path() + "/cut.cdx", t.schema, t.cp, defs, cut), XbaseError);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/cut.cdx"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PeerIndex, ::testing::Values("roads", "calls", "big"));

TEST_P(PeerIndex, TheCheckFindsThePeerIndexSound) {
  std::string name = GetParam();
  EXPECT_EQ(checkIndex(peerFixture(name + ".dbf")), std::vector<std::string>{});
}

}  // namespace
