// `kbrbpop3` as a table: binding name to the picker it opens, the program it runs or what it says.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "inventory/registrations.h"
#include "inventory/sign_form_dispatcher.h"
#include "lookups/dispatch.h"
#include "lookups/lookup_context.h"
#include "maintenance/registrations.h"

namespace {

using lkt::S;

// "None" is an empty string and never null, because the tests look at the first character to tell
// whether something is expected.
struct Case {
  const char* binding;
  const char* picker;   // opened; empty: none
  const char* shown;    // transient message; empty: none
  const char* message;  // message box; empty: none
};

// These tables are created empty, just so that their pickers can open. `project`, `raw` and
// `signnum` are left out on purpose; tests that need one of them add it themselves.
struct DispatcherFixture : lkt::LookupFixture {
  DispatcherFixture() {
    inventory::registerAll(registry);
    maintenance::registerAll(registry);  // the crew and work-order pickers the sign form opens
    for (const char* t : {"rdmast", "town", "sign", "hvtfmast"}) table(t);
  }
};

// Names count with or without an alias, and variables may carry a prefix or a suffix: "mroute5"
// and "sign2.inter_rout" both reach the route picker. The same field name can differ by alias, so
// `sign2` rows say nothing about `maint2` rows. A picker whose table is missing is not shown at
// all; its message appears instead.
TEST(Kbrbpop3, BindingNameToPickerOrMessage) {
  const std::vector<Case> cases = {
      {"sign2.lot", "", lookups::kNotAvailable, ""},
      {"sign2.size", "", lookups::kNotAvailable, ""},
      {"sign2.log_point", "", lookups::kNotAvailable, ""},
      {"mroute5", "getroute", "", ""},
      {"unitb2", "gettwp", "", ""},
      {"erdname9", "getroad", "", ""},
      {"sign2.road_name", "getroad", "", ""},
      {"sign2.inter_rout", "getroute", "", ""},
      {"sign2.unit", "gettwp", "", ""},
      {"xxsubdiv1", "getsubd", "", ""},
      {"signmat.sign_id", "getsignid", "", ""},
      {"maint2.sign_id", "getsignid", "", ""},
      {"maint2.project", "", "Orvane Work Order File not found", ""},
      {"projectb", "", "Orvane Work Order File not found", ""},
      {"insp2.inspector", "getemp", "", ""},
      {"maint2.employee", "getemp", "", ""},
      {"empno3", "getemp", "", ""},
      // the item picker over a parts master that is not in the folder
      {"rsal.tagnum", "", "KZP Master File not found", ""},
      {"signmat.tagnum", "", "KZP Master File not found", ""},
  };
  for (const Case& c : cases) {
    DispatcherFixture f;
    f.run("kbrbpop3", c.binding);
    if (*c.picker) {
      ASSERT_EQ(f.host.shown.size(), 1u) << c.binding;
      EXPECT_EQ(f.host.shown[0].picker, c.picker) << c.binding;
      EXPECT_EQ(f.host.shown[0].binding, c.binding);
    } else {
      EXPECT_TRUE(f.host.shown.empty()) << c.binding;
    }
    // The whole lists are compared, so a second message, or one beside an opened picker, fails the
    // case as well.
    EXPECT_EQ(f.io.shown, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}) << c.binding;
    EXPECT_EQ(f.io.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.binding;
  }
}

// The counterpart of the "not found" rows above: once `project` exists, even empty, the same kind
// of name opens getwork without a message.
TEST(Kbrbpop3, WithTheProjectTableTheWorkOrderRowsReachTheirPicker) {
  for (const char* binding : {"maint2.project", "insp2.project", "projecte"}) {
    DispatcherFixture f;
    f.table("project");
    f.run("kbrbpop3", binding);
    EXPECT_TRUE(f.io.shown.empty()) << binding;
    EXPECT_TRUE(f.io.messages.empty()) << binding;
    ASSERT_EQ(f.host.shown.size(), 1u) << binding;
    EXPECT_EQ(f.host.shown[0].picker, "getwork") << binding;
  }
}

// The pick fills more than the bound field: the part's acost of 2.5 goes into the issue line's
// cost along with the item PIPE.
TEST(Kbrbpop3, AnIssueLinesItemTakesThePartsMastersItem) {
  DispatcherFixture f;
  f.table("raw", {{{{"tagnum", S("PIPE")}, {"loc", S("MAIN")}, {"acost", lkt::N(2.5)}, {"acode", S("Y")}}}});
  f.caller("rsal");
  f.run("kbrbpop3", "rsal.tagnum", lkt::pickFirst());
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_EQ(f.host.shown[0].picker, "getmatgp");
  EXPECT_EQ(f.text("rsal.tagnum"), "PIPE");
  EXPECT_EQ(f.text("rsal.cost"), "2.5");
}

// No picker is involved here. The counter steps from 0099 to 0100 and the number goes straight
// into `sign2`, although `zlog` is selected when the call is made.
TEST(Kbrbpop3, TheSignNumberIsGivenAtOnceAndTheSelectedTableRestored) {
  DispatcherFixture f;
  f.table("signnum", {{{{"lastsign", S("0099")}}}});
  f.caller("sign", {}, "sign2");
  f.caller("zlog");
  f.session.select("zlog");
  f.run("kbrbpop3", "sign2.sign_no");
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.text("sign2.sign_no"), "0100");
  EXPECT_EQ(f.session.selected()->alias(), "zlog");
}

TEST(Kbrbpop3, TheSelectedTableIsRestoredAfterAPicker) {
  DispatcherFixture f;
  f.caller("sign", {}, "sign2");
  f.caller("zlog");
  // Selecting `sign2`, which is not the table opened last, makes sure that the selection found at
  // the start is restored and not simply the latest one.
  f.session.select("sign2");
  f.run("kbrbpop3", "mroute5");
  EXPECT_EQ(f.session.selected()->alias(), "sign2");
}

}  // namespace
