// The legend pickers and lookups, the code-list pickers and the maintenance-record picker on
// fixture tables: what each choice writes into the sign, or stores into a variable.
#include <gtest/gtest.h>

#include "pick_cases.h"
#include "inventory/registrations.h"
#include "inventory/sign_legend_pickers.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::N;
using lkt::pickWhere;
using lkt::S;

// The sign's description, cost and size differ from those of R1-1 (TYPED, 12.5 and 30X30 against
// STOP, 40 and 36X36), so each case shows whether a default overwrote or gave way. The second
// legend has no colours or size, and the blank colours of the sign show defaults being filled in.
struct LegendFixture : lkt::LookupFixture {
  LegendFixture() {
    inventory::registerAll(registry);
    table("sleg", {{{{"legend", S("R1-1")}, {"ldesc", S("STOP")}, {"back_color", S("RED")}, {"leg_color", S("WHITE")},
                     {"size", S("36X36")}, {"mattype", S("ALUMINUM")}, {"type", S("REGULATORY")}, {"lprice", N(40)}}},
                   {{{"legend", S("W3-1")}, {"ldesc", S("AHEAD")}, {"lprice", N(30)}}}});
    table("tabstype", {{{{"sign_type", S("WARNING")}}}});
    table("tabmanuf", {{{{"manuf", S("HIGH INTENSITY")}, {"lifeyears", N(10)}}}});
    // A sign with a typed description, a cost, a size and blank colours.
    caller("sign", {{"sign_id", S("7")}}, "sign2");
    xbase::Cursor& s = session.cursor("sign2");
    s.replaceText("desc", "TYPED");
    s.replace("cost", N(12.5));
    s.replaceText("size", "30X30");
    for (const char* v : {"xleg5", "mtype5", "mmanuf5"}) declare(v);
  }
};

// The same legend R1-1 is picked by code and by description to show the difference: the code
// picker leaves cost 12.5 and size 30X30 alone, the description picker replaces them with 40 and
// 36X36. A pick for mutcd2 fills desc2 and must not touch the first legend's fields.
TEST(SignLegendPickers, EachChoiceWritesOrStoresAsItsBindingNameSays) {
  const std::vector<invt::PickCase> cases = {
      // the defaults under their marks: the description always, the rest only where empty
      {"getsleg", "sign2.legend", "R1-1",
       {{"sign2.legend", "R1-1"}, {"sign2.desc", "STOP"}, {"sign2.cost", "12.5"}, {"sign2.back_color", "RED"},
        {"sign2.leg_color", "WHITE"}, {"sign2.size", "30X30"}, {"sign2.mattype", "ALUMINUM"}, {"sign2.type", "REGULATORY"}}},
      // by description: every default overwrites
      {"getslegd", "sign2.legend", "R1-1",
       {{"sign2.legend", "R1-1"}, {"sign2.desc", "STOP"}, {"sign2.cost", "40"}, {"sign2.size", "36X36"}}},
      {"getsleg", "sign2.mutcd2", "W3-1",
       {{"sign2.mutcd2", "W3-1"}, {"sign2.desc2", "AHEAD"}, {"sign2.desc", "TYPED"}, {"sign2.cost", "12.5"},
        {"sign2.legend", ""}}},
      {"getsleg", "xleg5", "R1-1", {{"xleg5", "R1-1"}, {"sign2.legend", ""}, {"sign2.desc", "TYPED"}}},
      // inverted: its names are written, any other is stored
      {"getstype", "sign2.type", "WARNING", {{"sign2.type", "WARNING"}, {"mtype5", ""}}},
      {"getstype", "mtype5", "WARNING", {{"mtype5", "WARNING"}, {"sign2.type", ""}}},
      {"getmanuf", "sign2.manuf", "HIGH INTENSITY", {{"sign2.manuf", "HIGH INTENSITY"}}},
      {"getmanuf", "mmanuf5", "HIGH INTENSITY", {{"mmanuf5", "HIGH INTENSITY"}}},
  };
  // The empty key field lets each picker find its row by its own key, since legends, types and
  // manufacturers have different ones.
  invt::expectPicks<LegendFixture>(cases, "", [](LegendFixture&) {});
}

// The host takes the queued actions in order: the first presses the button in getslegd, the second
// picks the row in getsleg. The order matters, because the second picker opens only through the
// first. The binding name travels with it, so the pick still lands in sign2.legend.
TEST(SignLegendPickers, TheDescriptionTwinsButtonOpensTheCodePickerUnderTheSameName) {
  LegendFixture f;
  f.host.actions.push_back(lkt::pressButton(0));  // "MUTCD Code"
  f.host.actions.push_back(pickWhere("legend", "W3-1"));
  lookups::openPicker("getslegd", "sign2.legend", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getsleg");
  EXPECT_EQ(f.host.shown[1].binding, "sign2.legend");
  EXPECT_EQ(f.text("sign2.legend"), "W3-1");
  EXPECT_EQ(f.text("sign2.desc"), "AHEAD");
}

// The lookup reads the code already in the sign instead of asking for one. When it is found, the
// description is replaced and the blank colour filled, but the cost of 12.5 stays. An unknown and
// a blank code both return false. In each case the caller's selection is kept and the lookup's own
// alias `sleg2` is closed again.
TEST(SignLegendPickers, TheLegendLookupFillsFromTheSignsCodeAndAnUnknownCodeChangesNothing) {
  for (const char* code : {"R1-1", "Z9-9", ""}) {
    LegendFixture f;
    f.session.cursor("sign2").replaceText("legend", code);
    const bool found = inventory::getsleg2(f.ctx);
    EXPECT_EQ(found, std::string(code) == "R1-1") << code;
    EXPECT_EQ(f.text("sign2.desc"), found ? "STOP" : "TYPED") << code;
    EXPECT_EQ(f.text("sign2.back_color"), found ? "RED" : "") << code;
    EXPECT_EQ(f.text("sign2.cost"), "12.5") << code;
    EXPECT_EQ(f.session.selected()->alias(), "sign2") << code;
    EXPECT_FALSE(f.session.has("sleg2")) << code;
  }
}

// M1 is stored first but M2 has the earlier date, so the expected order M2, M1 shows a list by
// date. M3 belongs to sign 9 and must not appear for sign 7.
TEST(SignLegendPickers, GetmaintListsTheCallersSignsRecordsAndNoneWithoutASign) {
  struct Case {
    const char* signId;  // the caller's `sign`; null: none open
    std::vector<std::string> listed;
  };
  for (const Case& c : {Case{"7", {"M2", "M1"}}, Case{"8", {}}, Case{nullptr, {}}}) {
    LegendFixture f;
    f.table("maint2", {{{{"maint_id", S("M1")}, {"sign_id", S("7")}, {"date", xbase::Value::ofDate(xbase::Date::fromDtos("20260301"))}}},
                       {{{"maint_id", S("M2")}, {"sign_id", S("7")}, {"date", xbase::Value::ofDate(xbase::Date::fromDtos("20250101"))}}},
                       {{{"maint_id", S("M3")}, {"sign_id", S("9")}}}});
    // The fixture has the table open as `sign2` only, so without this call there is no alias
    // `sign`, and the list must be empty instead of showing the records of all signs.
    if (c.signId) f.caller("sign", {{"sign_id", S(c.signId)}});
    f.caller("signmat");
    std::vector<std::string> got;
    f.pick("getmaint", "signmat.maint_id", [&](lookups::PickerSession& p) {
      got = lkt::listed(p, "maint_id");
      // The answer takes a row only when there is one. Nothing moves to another row first, so the
      // first listed, M2, is what reaches the caller.
      return got.empty() ? lookups::PickerResult::cancelled() : lookups::PickerResult::picked();
    });
    EXPECT_EQ(got, c.listed) << (c.signId ? c.signId : "none");
    EXPECT_EQ(f.text("signmat.maint_id"), c.listed.empty() ? "" : "M2");
  }
}

}  // namespace
