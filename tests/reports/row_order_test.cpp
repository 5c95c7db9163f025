// The order of a report's rows: the same whether its keys stay in memory or spill to sorted runs
// in a work file and are merged as the order is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "reports/row_order.h"

namespace {

TEST(RowOrder, SpilledRunsMergeIntoTheOrderTheKeysGive) {
  constexpr size_t kKey = 12;
  std::mt19937 rng(5);
  std::vector<std::string> keys;
  for (int i = 0; i < 20000; ++i) {
    std::string k(kKey, ' ');
    for (char& c : k) c = "AB \xFF"[rng() % 4];  // few letters: many equal keys
    keys.push_back(k);
  }
  std::vector<uint32_t> want(keys.size());
  for (uint32_t i = 0; i < want.size(); ++i) want[i] = i + 1;
  std::stable_sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) { return keys[a - 1] < keys[b - 1]; });

  struct Case {
    const char* name;
    size_t bound;
    bool spills;
  };
  for (const Case& c : {Case{"in memory", 0, false}, Case{"runs of 64 keys", 1, true}, Case{"a few runs", 100 << 10, true}}) {
    SCOPED_TRACE(c.name);
    reports::RowOrder order(kKey, c.bound);
    for (uint32_t i = 0; i < keys.size(); ++i) order.add(reinterpret_cast<const uint8_t*>(keys[i].data()), i + 1);
    order.finish();
    EXPECT_EQ(order.spilled(), c.spills);
    EXPECT_EQ(order.size(), keys.size());
    for (int pass = 0; pass < 2; ++pass) {  // read again from the start
      order.rewind();
      std::vector<uint32_t> got;
      for (uint32_t r; order.next(r);) got.push_back(r);
      ASSERT_EQ(got, want);
    }
  }
  reports::RowOrder none(kKey);
  none.finish();
  uint32_t r = 0;
  EXPECT_FALSE(none.next(r));
}

}  // namespace
