// The address-district pickers over fixture lists: what each binding name receives, and the
// mail route's city, state, zip and township following it into the address record.
#include <gtest/gtest.h>

#include "inventory/registrations.h"
#include "pick_cases.h"

namespace {

using lkt::S;

struct DistrictFixture : lkt::LookupFixture {
  DistrictFixture() {
    inventory::registerAll(registry);
    table("mail", {{{{"tabval", S("RT 9")}, {"state", S("OH")}, {"zip", S("44001")}, {"twp", S("BRN")}}}});
    for (const char* t : {"schools", "vote", "fire", "utility", "subdiv", "ems"})
      table(t, {{{{"tabval", S(std::string("ONE ") + t)}}}});
    table("hinv");
    caller("hinv", {{"city", S("OLD CITY")}, {"state", S("PA")}, {"zip", S("15001")}, {"twp", S("CLY")}});
    for (const char* v : {"xmail5", "bems", "xemsanything", "xscho", "xvote1", "bfire", "butil", "xsubd9"}) declare(v);
  }
};

TEST(DistrictPickers, BindingNameToFieldsAndVariablesWritten) {
  const std::vector<invt::PickCase> cases = {
      // "inv." at 2 is not the store case: the route goes into the address, a blank city blanks it
      {"getmail", "hinv.mail", "RT 9",
       {{"hinv.mail", "RT 9"}, {"hinv.city", ""}, {"hinv.state", "OH"}, {"hinv.zip", "44001"}, {"hinv.twp", "BRN"}}},
      // a variable named for the route takes the route alone
      {"getmail", "xmail5", "RT 9", {{"xmail5", "RT 9"}, {"hinv.mail", ""}, {"hinv.city", "OLD CITY"}}},
      {"getems", "bems", "ONE ems", {{"bems", "ONE ems"}}},
      {"getems", "xemsanything", "ONE ems", {{"xemsanything", "ONE ems"}}},
      {"getschol", "xscho", "ONE schools", {{"xscho", "ONE schools"}}},
      {"getvote", "xvote1", "ONE vote", {{"xvote1", "ONE vote"}}},
      {"getfire", "bfire", "ONE fire", {{"bfire", "ONE fire"}}},
      {"getutil", "butil", "ONE utility", {{"butil", "ONE utility"}}},
      {"getsubd2", "xsubd9", "ONE subdiv", {{"xsubd9", "ONE subdiv"}}},
      // no store case: the fallback writes the entry into the named field
      {"getschol", "hinv.mail", "ONE schools", {{"hinv.mail", "ONE schools"}, {"hinv.city", "OLD CITY"}}},
  };
  invt::expectPicks<DistrictFixture>(cases, "tabval", [](DistrictFixture&) {});
}

TEST(DistrictPickers, AnEmptyListShowsNothingAndEscWritesNothing) {
  lkt::LookupFixture f;
  inventory::registerAll(f.registry);
  f.table("ems");
  f.declare("bems");
  std::vector<std::string> got{"x"};
  f.pick("getems", "bems", [&](lookups::PickerSession& p) {
    got = lkt::listed(p, "tabval");
    return lookups::PickerResult::cancelled();
  });
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(f.text("bems"), "");
}

}  // namespace
