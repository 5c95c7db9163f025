// The vendor pickers: the active vendors in three orders, and binding name to the fields and
// variables written.
#include "maintenance/vendor_pickers.h"

#include <gtest/gtest.h>

#include <map>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

// The inactive vendor has the lowest number, 5, and both its names begin with AAA, so it would
// head each of the three lists if the filter failed. ACME has an account but no custom category,
// and BOLT WORKS has the reverse, which lets the write cases test each condition separately.
struct Folder : mtt::PickerFolder {
  Folder() {
    table("name", {{{{"vendorno", N(12)}, {"supnam", S("ACME SUPPLY")}, {"oldname", S("ZULU ACME")},
                     {"hphone", S("555-0100")}, {"vend14c", S("ACME14")}, {"account", S("100-200")},
                     {"ad1", S("1 MAIN ST")}, {"city", S("TELBA")}, {"state", S("OH")}, {"zip", S("44000")},
                     {"fname", S("ANN")}, {"lname", S("SMITH")}, {"customn", N(0)}, {"custom2n", S("")},
                     {"acode", S("Y")}}},
                   {{{"vendorno", N(7)}, {"supnam", S("BOLT WORKS")}, {"oldname", S("ALPHA BOLTS")},
                     {"hphone", S("555-0200")}, {"vend14c", S("BOLT14")}, {"account", S("")}, {"city", S("ARDEN")},
                     {"customn", N(3)}, {"custom2n", S("HWY")}, {"acode", S("Y")}}},
                   {{{"vendorno", N(5)}, {"supnam", S("AAA GONE")}, {"oldname", S("AAA")}, {"acode", S("N")}}}});
  }
};

// Numbers give 7 then 12, current names give ACME then BOLT, and previous names give ALPHA BOLTS
// then ZULU ACME. The third list shows current names, so its order looks unsorted unless `oldname`
// is kept in mind.
TEST(VendorPickers, OnlyActiveVendorsInEachPickersOrder) {
  const struct {
    const char* picker;
    const char* field;
    std::vector<std::string> listed;
  } cases[] = {
      {"getvend", "supnam", {"BOLT WORKS", "ACME SUPPLY"}},  // by number
      {"getname", "supnam", {"ACME SUPPLY", "BOLT WORKS"}},
      {"getnamep", "supnam", {"BOLT WORKS", "ACME SUPPLY"}},  // by the previous name
  };
  for (const auto& c : cases) {
    Folder f;
    f.declare("xsupnam");
    std::vector<std::string> seen;
    f.pick(c.picker, "xsupnam", [&](lookups::PickerSession& p) {
      seen = lkt::listed(p, c.field);
      return lookups::PickerResult::cancelled();
    });
    EXPECT_EQ(seen, c.listed) << c.picker;
  }
}

// `before` is keyed by bare field names and `after` by full binding names. Fields missing from
// `after` are not checked, so a value that must survive is listed with its old content.
struct WriteCase {
  const char* picker;
  const char* binding;
  lkt::Row before;  // the target record before the pick
  const char* vendor;  // company name of the vendor chosen
  std::map<std::string, std::string> after;
};

// The picker matters as much as the binding. BOLT WORKS has category 3, yet picking it by number
// leaves the voucher's 9 and OLD in place, while picking it by name writes 3 and HWY. ACME has
// category 0, so even a pick by name leaves 9 and OLD. Both kinds of pick still bring the number,
// name and address fields across.
TEST(VendorPickers, BindingNameToFieldsWritten) {
  const std::vector<WriteCase> cases = {
      // an account already on the part is kept; a blank one takes the vendor's default
      {"getvend", "raw.supnum", {{"code", S("999-000")}}, "ACME SUPPLY",
       {{"raw.supnum", "12"}, {"raw.supname", "ACME SUPPLY"}, {"raw.phone", "555-0100"}, {"raw.code", "999-000"}}},
      {"getvend", "raw.supnum", {}, "ACME SUPPLY", {{"raw.code", "100-200"}}},
      {"getvend", "raw.supnum", {}, "BOLT WORKS", {{"raw.code", ""}, {"raw.supname", "BOLT WORKS"}}},
      // the vendor number never touches the voucher's custom code
      {"getvend", "bu2.vendorno", {{"custom", N(9)}, {"custom2", S("OLD")}}, "BOLT WORKS",
       {{"bu2.vendorno", "7"}, {"bu2.vendor", "BOLT WORKS"}, {"bu2.vend14c", "BOLT14"}, {"bu2.city", "ARDEN"},
        {"bu2.custom", "9"}, {"bu2.custom2", "OLD"}}},
      // by name: the custom code only from a vendor with a category
      {"getname", "bu2.vendor", {{"custom", N(9)}, {"custom2", S("OLD")}}, "ACME SUPPLY",
       {{"bu2.vendor", "ACME SUPPLY"}, {"bu2.vendorno", "12"}, {"bu2.code", "100-200"}, {"bu2.zip", "44000"},
        {"bu2.custom", "9"}, {"bu2.custom2", "OLD"}}},
      {"getname", "bu2.vendor", {{"custom", N(9)}, {"custom2", S("OLD")}}, "BOLT WORKS",
       {{"bu2.vendor", "BOLT WORKS"}, {"bu2.custom", "3"}, {"bu2.custom2", "HWY"}}},
      {"getnamep", "bu2.vendor", {}, "BOLT WORKS", {{"bu2.vendor", "BOLT WORKS"}, {"bu2.custom2", "HWY"}}},
      // the invoice's number field takes the number, never the company name
      {"getname", "buinv.vendorno", {}, "ACME SUPPLY",
       {{"buinv.vendorno", "12"}, {"buinv.vend14c", "ACME14"}, {"buinv.vendor", "ACME SUPPLY"}}},
      {"getvend", "buinv.vendorno", {}, "ACME SUPPLY", {{"buinv.vendorno", "12"}, {"buinv.vendor", "ACME SUPPLY"}}},
      {"getname", "rm3det.vendnam", {}, "BOLT WORKS", {{"rm3det.vendnam", "BOLT WORKS"}, {"rm3det.vendorno", "7"}}},
      {"getvend", "rm3det.vendorno", {}, "BOLT WORKS", {{"rm3det.vendorno", "7"}, {"rm3det.vendnam", "BOLT WORKS"}}},
  };
  for (const WriteCase& c : cases) {
    Folder f;
    const std::string binding(c.binding);
    // The part before the dot names the caller's table, so `raw.supnum` opens `raw`. It is filled
    // before the pick so that kept values can be told from written ones.
    f.caller(binding.substr(0, binding.find('.')), c.before);
    f.pick(c.picker, c.binding, lkt::pickWhere("supnam", c.vendor));
    for (const auto& [field, want] : c.after) EXPECT_EQ(f.text(field), want) << c.picker << " " << c.binding << " " << field;
  }
}

// The binding `cnumb` only has to begin with the keyword. The values go to the fixed variables
// `cnum` and `ccode`, and `cnumb` itself stays blank.
TEST(VendorPickers, CnumFillsTheFixedVariablesAndWritesNoField) {
  for (const char* picker : {"getvend", "getname", "getnamep"}) {
    Folder f;
    f.declare("cnum", N(0));
    f.declare("ccode");
    f.declare("cnumb");
    // A voucher record is open during the pick, so an unwanted write by company name would replace
    // KEEP.
    f.caller("bu2", {{"vendor", S("KEEP")}});
    f.pick(picker, "cnumb", lkt::pickWhere("supnam", "ACME SUPPLY"));
    EXPECT_EQ(f.text("cnum"), "12") << picker;
    EXPECT_EQ(f.text("ccode"), "ACME14") << picker;
    EXPECT_EQ(f.text("cnumb"), "") << picker;
    EXPECT_EQ(f.text("bu2.vendor"), "KEEP") << picker;
  }
  // The second keyword works the same way with its own pair, `nnum` and `ncode`. Here the binding
  // and the fixed variable have the same name.
  Folder f;
  f.declare("nnum", N(0));
  f.declare("ncode");
  f.pick("getvend", "nnum", lkt::pickWhere("supnam", "BOLT WORKS"));
  EXPECT_EQ(f.text("nnum"), "7");
  EXPECT_EQ(f.text("ncode"), "BOLT14");
}

// Whichever half the user picks by, number or name, the other half and the phone are stored too,
// so the three variables describe one vendor.
TEST(VendorPickers, DsupStoresTheKeyAndTheVendorsOtherHalfAndPhone) {
  const struct {
    const char* picker;
    const char* binding;
    const char* vendor;
    std::map<std::string, std::string> stored;
  } cases[] = {
      {"getvend", "dsupnum", "ACME SUPPLY", {{"dsupnum", "12"}, {"dsupname", "ACME SUPPLY"}, {"dphone", "555-0100"}}},
      {"getname", "dsupname", "BOLT WORKS", {{"dsupname", "BOLT WORKS"}, {"dsupnum", "7"}, {"dphone", "555-0200"}}},
  };
  for (const auto& c : cases) {
    Folder f;
    for (const char* v : {"dsupname", "dphone"}) f.declare(v);
    // The number variable starts as a numeric zero, unlike the other two, because it receives a
    // vendor number and not text.
    f.declare("dsupnum", N(0));
    f.pick(c.picker, c.binding, lkt::pickWhere("supnam", c.vendor));
    for (const auto& [name, want] : c.stored) EXPECT_EQ(f.text(name), want) << c.picker << " " << name;
  }
}

// The name field is checked in both cases, which shows that a pick opened for the number also
// fills in the company name.
TEST(VendorPickers, TheRoadMaintenanceDispatcherOpensThem) {
  const struct {
    const char* binding;
    const char* picker;
    const char* written;
  } cases[] = {{"rm3head.vendorno", "getvend", "12"}, {"rm3head.vendnam", "getname", "ACME SUPPLY"}};
  for (const auto& c : cases) {
    Folder f;
    const std::string binding(c.binding);
    f.caller("rm3head");
    f.kbrmpop(c.binding, lkt::pickWhere("supnam", "ACME SUPPLY"));
    ASSERT_EQ(f.host.shown.size(), 1u) << c.binding;
    EXPECT_EQ(f.host.shown[0].picker, c.picker);
    EXPECT_EQ(f.text(c.binding), c.written);
    EXPECT_EQ(f.text("rm3head.vendnam"), "ACME SUPPLY");
  }
}

}  // namespace

namespace {

// The button index depends on the list being shown: button 1 in `getname` opens the previous-name
// list, and button 0 there goes back.
TEST(VendorPickers, TheTwinButtonsSwapTheNameAndPreviousNameLists) {
  Folder f;
  f.caller("rm3det");
  // Four actions serve four opened pickers in turn. The last one lands in `getnamep`, so the row
  // is chosen from the list ordered by previous name, where BOLT WORKS is filed under ALPHA BOLTS.
  f.host.actions = {lkt::pressButton(1), lkt::pressButton(0), lkt::pressButton(1),
                    lkt::pickWhere("supnam", "BOLT WORKS")};
  lookups::openPicker("getname", "rm3det.vendnam", f.ctx);
  std::vector<std::string> opened;
  for (const auto& s : f.host.shown) opened.push_back(s.picker);
  EXPECT_EQ(opened, (std::vector<std::string>{"getname", "getnamep", "getname", "getnamep"}));
  EXPECT_EQ(f.text("rm3det.vendnam"), "BOLT WORKS");  // the current name, not the previous one
  EXPECT_EQ(f.text("rm3det.vendorno"), "7");
}

}  // namespace
