// The demo folder's family tables serve the pickers: each filter has rows on both of its sides,
// and the accounting folder that `acctloc` names lists every account.
#include "data/demo_family_tables.h"

#include <gtest/gtest.h>

#include "data/catalogue_family.h"
#include "dispatch_fixture.h"
#include "maintenance/budget_launcher.h"

namespace {

using lkt::S;

struct DemoFolder : mtt::PickerFolder {
  DemoFolder() {
    data::createDemoFamilyTables(folder.str());
  }
  size_t count(const char* picker, const char* binding = "xx") {
    size_t n = 0;
    pick(picker, binding, [&](lookups::PickerSession& p) {
      n = lkt::listed(p, p.def().key).size();
      return lookups::PickerResult::cancelled();
    });
    return n;
  }
};

TEST(DemoFamilyTables, EachPickerFilterHasRowsOnBothSides) {
  DemoFolder f;
  const struct {
    const char* table;
    const char* picker;  // lists fewer rows than the table holds
  } filtered[] = {{"hvtfmast", "getemp"}, {"paymastv", "getemppm"}, {"buexp", "getbuexp"}, {"name", "getvend"},
                  {"mtable", "getmat"},   {"mtable", "geteqp"},     {"raw", "getmatgp"}};
  for (const auto& c : filtered) {
    xbase::OpenOptions o;
    o.readOnly = true;
    auto t = xbase::Cursor::open(f.ctx.tablePath(c.table), c.table, o);
    const size_t all = t->recordCount();
    t->close();
    const size_t shown = f.count(c.picker);
    EXPECT_GT(shown, 0u) << c.picker;
    EXPECT_LT(shown, all) << c.picker;
  }
  // items at two locations: my location lists fewer than all
  f.declare("cfinvloc", S("EAST"));
  const size_t mine = f.count("getmatgp");
  f.declare("cfinvloc", S(""));
  EXPECT_LT(mine, f.count("getmatgp"));
  EXPECT_GT(mine, 0u);
}

TEST(DemoFamilyTables, TheLauncherReachesTheSecondFoldersEveryAccount) {
  DemoFolder f;
  f.caller("moptab");
  std::vector<std::string> seen;
  f.run("poppaytp", "moptab.regact", [&](lookups::PickerSession& p) {
    seen = lkt::listed(p, "code");
    return lookups::PickerResult::cancelled();
  });
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_EQ(f.host.shown[0].picker, "getbuex2");
  EXPECT_GT(seen.size(), f.count("getbuexp"));
  EXPECT_TRUE(f.io.shown.empty());
}

TEST(DemoFamilyTables, ASecondRunTouchesNothing) {
  DemoFolder f;
  f.table("rawcat", {{{{"cat", S("KEEP")}}}});
  data::createDemoFamilyTables(f.folder.str());
  EXPECT_EQ(f.count("getrawc"), 1u);
}

}  // namespace
