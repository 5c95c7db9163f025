// `getvcat` and `getvcls`: the work code's second pop-up key, the store cases in capitals and the
// custom code record's description.
#include "maintenance/custom_code_half_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

// Picks a category or a class and checks that only its own half of the custom code is written. The
// category is a number and the class a text, so the tests prepare and compare the two differently.
// Targets are the work code record, reached through its pop-up key, plain variables chosen by the
// start of their name, and the custom code record, which also takes the description.
struct Folder : mtt::PickerFolder {
  Folder() {
    // Stored with 3 ahead of 1, so the order test cannot pass on record order.
    table("buvcat", {{{{"cd1", N(3)}, {"desccd1", S("HIGHWAY")}}}, {{{"cd1", N(1)}, {"desccd1", S("BRIDGES")}}}});
    table("buvcls", {{{{"cd2", S("HWY")}, {"desc", S("Highway work")}}}, {{{"cd2", S("BRG")}, {"desc", S("Bridge")}}}});
  }
};

// The half that was not picked must keep its old value: choosing HIGHWAY turns 9 into 3 and leaves
// KEEP, choosing BRG does the reverse.
TEST(CustomCodeHalfPickers, ThePopupKeyOfTheWorkCodeSetsOneHalf) {
  const struct {
    const char* binding;
    const char* picker;
    const char* pickField;
    const char* pickValue;
    const char* custom;
    const char* custom2;
  } cases[] = {
      {"moptab.custom", "getvcat", "desccd1", "HIGHWAY", "3", "KEEP"},
      {"moptab.custom2", "getvcls", "cd2", "BRG", "9", "BRG"},
  };
  for (const auto& c : cases) {
    Folder f;
    f.caller("moptab", {{"custom", N(9)}, {"custom2", S("KEEP")}});
    f.run("popmop2", c.binding, lkt::pickWhere(c.pickField, c.pickValue));
    ASSERT_EQ(f.host.shown.size(), 1u) << c.binding;
    EXPECT_EQ(f.host.shown[0].picker, c.picker);
    EXPECT_EQ(f.text("moptab.custom"), c.custom) << c.binding;
    EXPECT_EQ(f.text("moptab.custom2"), c.custom2) << c.binding;
  }
}

// The match is on the start of the name in either case: "fcd1x", "FCD1X" and "Tcd1" are written,
// while "xfcd1" holds the same letters further in and is not.
TEST(CustomCodeHalfPickers, StoreCasesCompareTheNameInCapitals) {
  const struct {
    const char* picker;
    const char* binding;
    const char* pickField;
    const char* pickValue;
    const char* stored;  // "": the variable is left as it was
  } cases[] = {
      {"getvcat", "fcd1x", "desccd1", "HIGHWAY", "3"},    {"getvcat", "FCD1X", "desccd1", "HIGHWAY", "3"},
      {"getvcat", "Tcd1", "desccd1", "BRIDGES", "1"},     {"getvcat", "xfcd1", "desccd1", "HIGHWAY", ""},
      {"getvcls", "fcd2x", "cd2", "HWY", "HWY"}, {"getvcls", "TCD2", "cd2", "BRG", "BRG"},
      {"getvcls", "xtcd2", "cd2", "HWY", ""},
  };
  for (const auto& c : cases) {
    Folder f;
    // Declared with the type its picker stores, which is also why an untouched variable reads "0"
    // for a category and empty for a class.
    f.declare(c.binding, std::string(c.picker) == "getvcat" ? N(0) : S(""));
    f.pick(c.picker, c.binding, lkt::pickWhere(c.pickField, c.pickValue));
    const std::string untouched = std::string(c.picker) == "getvcat" ? "0" : "";
    // `*c.stored` looks at the first character, so an empty expectation selects the untouched
    // value.
    EXPECT_EQ(f.text(c.binding), *c.stored ? c.stored : untouched) << c.picker << " " << c.binding;
  }
}

// Two picks go into the same record, each with its own description field, and the second must
// leave the result of the first in place.
TEST(CustomCodeHalfPickers, ACustomCodeRecordTakesTheDescription) {
  Folder f;
  f.caller("bucds");
  f.pick("getvcat", "bucds.cd1", lkt::pickWhere("desccd1", "BRIDGES"));
  f.pick("getvcls", "bucds.cd2", lkt::pickWhere("cd2", "HWY"));
  EXPECT_EQ(f.text("bucds.cd1"), "1");
  EXPECT_EQ(f.text("bucds.desccd1"), "BRIDGES");
  EXPECT_EQ(f.text("bucds.cd2"), "HWY");
  EXPECT_EQ(f.text("bucds.desc"), "Highway work");
}

// Category 1 comes before 3; the names are compared because they show the order just as well.
TEST(CustomCodeHalfPickers, CategoriesInNumberOrder) {
  Folder f;
  f.declare("fcd1", N(0));
  std::vector<std::string> seen;
  f.pick("getvcat", "fcd1", [&](lookups::PickerSession& p) {
    seen = lkt::listed(p, "desccd1");
    return lookups::PickerResult::cancelled();
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"BRIDGES", "HIGHWAY"}));
}

}  // namespace
