// The inventory code pickers: the key into a field or a variable, and the maintenance codes'
// second order.
#include "maintenance/inventory_code_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"

namespace {

using lkt::S;

struct Folder : mtt::PickerFolder {
  Folder() {
    // The two orders disagree on purpose: by code OIL comes first, by internal code TIRE does,
    // since 100 sorts before 200.
    table("vemtab", {{{{"code", S("OIL")}, {"intcode", S("200")}}}, {{{"code", S("TIRE")}, {"intcode", S("100")}}}});
    table("rinvloc", {{{{"loc", S("MAIN")}}}});
    table("rawcat", {{{{"cat", S("DRN")}}}});
    table("rawtype", {{{{"type", S("PIPE")}}}});
    table("rawsrce", {{{{"srce", S("P")}}}});
  }
};

TEST(InventoryCodePickers, TheKeyIntoTheFieldOrTheVariable) {
  const struct {
    const char* picker;
    const char* binding;  // a dotted name is a field of the caller's record
    const char* written;
  } cases[] = {
      {"getrawc", "rawpop.catagory", "DRN"},
      {"getrawt", "rawpop.type", "PIPE"},
      {"getraws", "rawpop.invsrce", "P"},
      {"getvcode", "rawpop.vcode", "OIL"},
      {"getvcode", "rm3det.vemcode", "OIL"},
      {"getinvl", "hvtfmast.location", "MAIN"},
      {"getinvl", "rm3det.fuelploc", "MAIN"},
      {"getinvl", "cfinvloc", "MAIN"},
      {"getinvl", "xmatloc", ""},  // no case: a field that is not there
      {"getrawc", "xcat", "DRN"},
      {"getinvl", "ab", ""},
  };
  // A dotted name needs an open work area, a plain one a declared variable. The alias rawpop
  // stands on the table raw, so rawpop.type opens raw under that alias; rm3det.vemcode opens
  // rm3det under its own name.
  for (const auto& c : cases) {
    Folder f;
    const std::string b = c.binding;
    if (b.find('.') != std::string::npos)
      f.caller(b.substr(0, b.find('.')) == "rawpop" ? "raw" : b.substr(0, b.find('.')), {}, b.substr(0, b.find('.')));
    else
      f.declare(b);
    f.pick(c.picker, c.binding, lkt::pickFirst());
    EXPECT_EQ(f.text(c.binding), c.written) << c.picker << " " << c.binding;
  }
}

TEST(InventoryCodePickers, TheInternalCodeOrderStillPicksTheCode) {
  Folder f;
  f.caller("rm3det");
  std::string first;
  f.pick("getvcode", "rm3det.vemcode", [&](lookups::PickerSession& p) {
    // The first button re-orders the open list and returns no picker name, so the session goes on.
    // The row then read is the one that gets picked.
    EXPECT_EQ(p.press(0), std::nullopt);
    first = xbase::rtrim(p.cursor().text("code").bytes);
    return lookups::PickerResult::picked();
  });
  EXPECT_EQ(first, "TIRE");
  // The row was found through internal code 100, yet the field must receive its code TIRE.
  EXPECT_EQ(f.text("rm3det.vemcode"), "TIRE");
}

}  // namespace
