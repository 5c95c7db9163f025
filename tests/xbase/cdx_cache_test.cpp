// Searches of a tag through a page cache far smaller than the tag: pages are dropped and their
// slots taken by others between two visits, and every search must still land where the full
// cache lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine_support.h"
#include "xbase/cdx_store.h"
#include "xbase/cdx_tag.h"
#include "xbase/cursor.h"

using namespace xbase;

TEST(CdxPageCache, SearchesThroughASmallCacheLandAsThroughAFullOne) {
  testsupport::TempFolder dir;
  std::string dbf = dir.file("keys.dbf");
  std::vector<std::pair<std::string, uint32_t>> entries;  // the tag's entries, in key order
  {
    CreateOptions o;
    o.tags = {{"k", "k", ""}};
    auto c = Cursor::create(dbf, TableSchema({FieldDef::character("k", 12)}, TableVariant::Current), o);
    std::mt19937 rng(3);
    for (uint32_t r = 1; r <= 6000; ++r) {
      c->appendBlank();
      c->replace("k", Value::character("KEY" + std::to_string(rng() % 4000)));
      entries.emplace_back(c->text("k").bytes, r);
    }
  }
  std::sort(entries.begin(), entries.end());
  auto treeOver = [&](size_t cacheBytes, std::shared_ptr<CdxStore>& store) {
    store = std::make_shared<CdxStore>(openFile(dir.file("keys.cdx"), OpenMode::ReadOnly), true, cacheBytes);
    auto tags = store->read([&] { return readTagDirectory(store); });
    EXPECT_EQ(tags.size(), 1u);
    return CdxTree(store, tags.at(0).headerOffset, tags.at(0).header.keyLength, ' ');
  };
  std::shared_ptr<CdxStore> fullStore, smallStore;
  CdxTree full = treeOver(size_t(24) << 20, fullStore);
  CdxTree small = treeOver(8 << 10, smallStore);  // a few pages
  auto landing = [](CdxStore& store, CdxTree& tree, const std::string& key, uint32_t recno) {
    return store.read([&] {
      CdxTree::Pos p = tree.lowerBound(key, recno);
      return p.valid() ? std::make_pair(std::string(p.leaf->key(p.idx)), p.leaf->recnos[p.idx])
                       : std::make_pair(std::string(), 0u);
    });
  };
  std::mt19937 rng(11);
  for (int i = 0; i < 3000; ++i) {
    std::string key = "KEY" + std::to_string(rng() % 4200);  // some not in the tag
    key.resize(12, ' ');
    uint32_t recno = i % 3 == 0 ? 0 : uint32_t(rng() % 6000);
    auto at = std::lower_bound(entries.begin(), entries.end(), std::make_pair(key, recno));
    auto want = at == entries.end() ? std::make_pair(std::string(), 0u) : *at;
    ASSERT_EQ(landing(*fullStore, full, key, recno), want) << key << " " << recno;
    ASSERT_EQ(landing(*smallStore, small, key, recno), want) << key << " " << recno;
  }
}
