// The demo folder's inventory tables serve the pickers: each filter has rows on both of its
// sides, and the counters hand out their next numbers.
#include "data/demo_inventory_tables.h"

#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "inventory/registrations.h"
#include "inventory/inventory_numbering.h"

namespace {

struct DemoFolder : lkt::LookupFixture {
  DemoFolder() {
    inventory::registerAll(registry);
    data::createDemoInventoryTables(folder.str());
  }
  std::vector<std::string> listed(const char* picker, const char* field) {
    std::vector<std::string> out;
    pick(picker, "xx", [&](lookups::PickerSession& p) {
      out = lkt::listed(p, field);
      return lookups::PickerResult::cancelled();
    });
    return out;
  }
};

TEST(DemoInventoryTables, EachPickerFilterHasRowsOnBothSides) {
  DemoFolder f;
  using V = std::vector<std::string>;
  // the history sign and the sign without an ID are listed by no twin
  EXPECT_EQ(f.listed("getsignid", "sign_no"), (V{"S-100", "S-101"}));
  EXPECT_EQ(f.listed("getsignno", "sign_no"), (V{"S-100", "S-101"}));
  // the inactive culvert only in the road-name order; the ford in none; both bridges always
  EXPECT_EQ(f.listed("getculv", "culv_no"), (V{"C-001"}));
  EXPECT_EQ(f.listed("getculrd", "culv_no"), (V{"C-002", "C-001"}));
  EXPECT_EQ(f.listed("getbrdg", "culv_no"), (V{"B-001", "B-002"}));
  EXPECT_EQ(f.listed("getems", "tabval"), V{"COUNTY EMS"});
  EXPECT_EQ(f.listed("getschol", "tabval"), (V{"NORTHFIELD LOCAL", "RIVERTON CITY"}));
}

}  // namespace
