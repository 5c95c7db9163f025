// The custom code pair pickers: both halves into the work code, vouchers and vendors, in the
// orders of the two tags, and the store cases as written.
#include "maintenance/custom_code_pair_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

struct Folder : mtt::PickerFolder {
  Folder() {
    // The rows are stored in neither listing order, so an unsorted listing would fail. By category
    // and then class they come as 10/blank, 10/PAVE, 20/AAA; by class alone as blank, AAA, PAVE.
    table("bucds", {{{{"cd1", N(20)}, {"desccd1", S("BRIDGES")}, {"cd2", S("AAA")}}},
                    {{{"cd1", N(10)}, {"desccd1", S("ROADS")}, {"cd2", S("PAVE")}}},
                    {{{"cd1", N(10)}, {"desccd1", S("ROADS")}, {"cd2", S("")}}}});
  }
};

TEST(CustomCodePairPickers, BothHalvesAndTheOrders) {
  const struct {
    const char* picker;
    const char* binding;
    const char* pick;  // cd2 of the pair chosen
    const char* partner;
    const char* first;
    const char* second;
  } cases[] = {
      {"getbucds", "moptab.custom", "", "moptab.custom2", "10", ""},  // a blank class still overwrites
      {"getbucd2", "moptab.custom2", "PAVE", "moptab.custom", "PAVE", "10"},
      {"getbucds", "bu2.custom", "AAA", "bu2.custom2", "20", "AAA"},
      {"getbucd2", "name.custom2n", "AAA", "name.customn", "AAA", "20"},
  };
  for (const auto& c : cases) {
    Folder f;
    const std::string b = c.binding;
    const std::string table = b.substr(0, b.find('.'));
    // The custom2 half starts as OLD, so a picked blank class has to replace it to pass: getbucds
    // on the 10/blank row must leave custom2 empty rather than OLD. The `name` table spells its
    // fields with a trailing n, hence the separate row.
    f.caller(table, table == "name" ? lkt::Row{{"custom2n", S("OLD")}} : lkt::Row{{"custom2", S("OLD")}});
    f.pick(c.picker, c.binding, lkt::pickWhere("cd2", c.pick));
    EXPECT_EQ(f.text(c.binding), c.first) << c.binding;
    EXPECT_EQ(f.text(c.partner), c.second) << c.binding;
  }
  std::vector<std::string> byCategory, byClass;
  Folder f;
  // Both listings end in a cancel, so the binding x needs no field or variable behind it.
  f.pick("getbucds", "x", [&](lookups::PickerSession& p) {
    byCategory = lkt::listed(p, "cd2");
    return lookups::PickerResult::cancelled();
  });
  f.pick("getbucd2", "x", [&](lookups::PickerSession& p) {
    byClass = lkt::listed(p, "cd2");
    return lookups::PickerResult::cancelled();
  });
  EXPECT_EQ(byCategory, (std::vector<std::string>{"", "PAVE", "AAA"}));
  EXPECT_EQ(byClass, (std::vector<std::string>{"", "AAA", "PAVE"}));
}

TEST(CustomCodePairPickers, StoreCasesCompareAsWritten) {
  // The variable starts at 0 and the PAVE row carries category 10. Under the lower-case name it
  // becomes 10; under XCD1 no case matches and the 0 stays.
  for (auto [name, stored] : {std::pair{"xcd1", "10"}, std::pair{"XCD1", "0"}}) {
    Folder f;
    f.declare(name, N(0));
    f.pick("getbucds", name, lkt::pickWhere("cd2", "PAVE"));
    EXPECT_EQ(f.text(name), stored) << name;
  }
}

}  // namespace
