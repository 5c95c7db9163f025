// The work-code pickers: the codes listed for the running module, both parts written together,
// and the twin buttons.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;

// Opens the work-code pickers over four sample codes and checks which codes are listed and where
// the chosen one is written. `SetUp` fills `moptab` anew for each test; a test then sets up a
// target record or variables, queues what the user does in the picker and reads the target back.
// Tests of the twin buttons queue one action per picker window, and these are used up in the order
// the windows open.
class WorkCodePickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only an N in a module's column hides a code: ASP has a blank `f` and MNO none at all, yet
    // module F lists both. HID is hidden from F alone, MNO from M alone.
    f.table("moptab", {{{{"opno", S("BRM")}, {"opcode", N(10.5)}, {"opdesc", S("BERM REPAIR")}, {"f", S("Y")}}},
                       {{{"opno", S("ASP")}, {"opcode", N(2)}, {"opdesc", S("ZONE PATCH")}, {"f", S(" ")}}},
                       {{{"opno", S("HID")}, {"opcode", N(1)}, {"opdesc", S("HIDDEN HERE")}, {"f", S("N")}, {"m", S("Y")}}},
                       {{{"opno", S("MNO")}, {"opcode", N(3)}, {"opdesc", S("NOT IN M")}, {"m", S("N")}}}});
  }
  // Reads the list from inside the open picker and then cancels, so nothing is written and the
  // binding needs no record behind it.
  std::vector<std::string> listed(const char* picker) {
    std::vector<std::string> out;
    f.pick(picker, "zlog.opno", [&](lookups::PickerSession& p) {
      out = lkt::listed(p, "opno");
      return lookups::PickerResult::cancelled();
    });
    return out;
  }
  LookupFixture f;
};

TEST_F(WorkCodePickers, TheListKeepsTheCodesTheModuleMayUse) {
  using V = std::vector<std::string>;
  // F loses HID and M loses MNO. L and X lose nothing, and neither does the small "f", because the
  // module letter is compared with its case.
  struct {
    const char* curapp;
    V codes;
  } cases[] = {{"F", {"ASP", "BRM", "MNO"}}, {"M", {"ASP", "BRM", "HID"}}, {"L", {"ASP", "BRM", "HID", "MNO"}},
               {"X", {"ASP", "BRM", "HID", "MNO"}}, {"f", {"ASP", "BRM", "HID", "MNO"}}};
  for (const auto& c : cases) {
    f.ctx.form.curapp = c.curapp;
    EXPECT_EQ(listed("getopno"), c.codes) << c.curapp;
  }
  f.ctx.form.curapp = "F";
  // Still in `opno` order: by number the codes 2, 3 and 10.5 would come as ASP, MNO, BRM.
  EXPECT_EQ(listed("getopcod"), (V{"ASP", "BRM", "MNO"}));
  EXPECT_EQ(listed("getopdsc"), (V{"BRM", "MNO", "ASP"}));  // by description
}

TEST_F(WorkCodePickers, TheLogTakesBothPartsAndTheDescriptionFromAnyOfTheThree) {
  for (const char* binding : {"zlog.opno", "zlog.opcode", "zlog.opdesc"}) {
    // Drops the record filled in the previous round, so each binding has to write all three fields
    // by itself.
    f.session.closeAll();
    f.caller("zlog");
    f.run("kbrfpop", binding, pickWhere("opno", "BRM"));
    EXPECT_EQ(f.text("zlog.opno"), "BRM") << binding;
    EXPECT_EQ(f.text("zlog.opcode"), "10.5") << binding;
    EXPECT_EQ(f.text("zlog.opdesc"), "BERM REPAIR") << binding;
  }
}

// The bound name may be either half of a pair, and the picker works out the other. With "mopcode5"
// bound, BRM goes to mopno5 and 10.5 to mopcode5.
TEST_F(WorkCodePickers, RangeBoundsStoreBothPartsIntoTheirPair) {
  struct {
    const char* binding;
    const char* first;   // the variable that gets the first part
    const char* second;  // and the second
  } cases[] = {
      {"mopno5", "mopno5", "mopcode5"},     {"eopno5", "eopno5", "eopcode5"},   {"mopcode5", "mopno5", "mopcode5"},
      {"eopcode5", "eopno5", "eopcode5"},   {"mopcode9", "mopno9", "mopcode9"}, {"eopcode9", "eopno9", "eopcode9"},
      {"mopno9", "mopno9", "mopcode9"},     {"bopno6", "bopno6", "bworkcode6"}, {"bworkcode", "bopno", "bworkcode"},
      {"dfltanything", "dfltopno", "dfltworkcode"}, {"nopno", "nopno", "nworkcode"},
  };
  for (const auto& c : cases) {
    // Starts with no variables, so a value written for one case cannot satisfy the next.
    f.vars = formbase::Variables();
    for (const char* v : {c.binding, c.first, c.second}) f.declare(v, S(""));
    f.pick("getopno", c.binding, pickWhere("opno", "BRM"));
    EXPECT_EQ(f.value(c.first).text, "BRM") << c.binding;
    EXPECT_EQ(f.value(c.second).number, 10.5) << c.binding;
    // The variable was declared as empty text, so the picker must replace its type too and not
    // store "10.5" as characters.
    EXPECT_EQ(f.value(c.second).kind, xbase::ValueKind::Numeric) << c.binding;
    // "dflt..." writes its two variables, never the bound one
    if (std::string(c.binding) == "dfltanything") {
      EXPECT_EQ(f.text(c.binding), "");
    }
  }
}

// The target's name decides the partner field. A numbered field pairs with the same number, so
// opcode4 fills opno4 and leaves opno3 empty; ditchwrk and rm3day keep the second part in
// `workcode`.
TEST_F(WorkCodePickers, FamilyRecordsTakeBothPartsAndOtherNamesNothing) {
  f.caller("cr86");
  f.pick("getopcod", "cr86.opcode4", pickWhere("opno", "BRM"));
  EXPECT_EQ(f.text("cr86.opno4"), "BRM");
  EXPECT_EQ(f.text("cr86.opcode4"), "10.5");
  EXPECT_EQ(f.text("cr86.opno3"), "");
  f.caller("ditchwrk");
  f.pick("getopno", "ditchwrk.opno", pickWhere("opno", "BRM"));
  EXPECT_EQ(f.text("ditchwrk.workcode"), "10.5");
  f.caller("rm3day");
  f.pick("getopdsc", "rm3day.workcode", pickWhere("opno", "BRM"));  // as its twins do
  EXPECT_EQ(f.text("rm3day.opno"), "BRM");
  EXPECT_EQ(f.text("rm3day.workcode"), "10.5");
  f.caller("zname", {{"job", S("KEEP")}});
  f.pick("getopno", "zname.job", pickWhere("opno", "BRM"));  // no fallback into the bound field
  EXPECT_EQ(f.text("zname.job"), "KEEP");
}

// The second picker gets the binding of the first, so a choice made in the twin lands in the same
// fields as one made in the original.
TEST_F(WorkCodePickers, TwinButtonsOpenTheOtherPickerOverTheSameBindingName) {
  f.caller("zlog");
  f.host.actions.push_back(lkt::pressButton(2));  // getopno "Description"
  f.host.actions.push_back(pickWhere("opno", "ASP"));
  lookups::openPicker("getopno", "zlog.opno", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getopdsc");
  EXPECT_EQ(f.host.shown[1].binding, "zlog.opno");
  EXPECT_EQ(f.text("zlog.opno"), "ASP");
  EXPECT_EQ(f.text("zlog.opcode"), "2");
  EXPECT_EQ(f.text("zlog.opdesc"), "ZONE PATCH");
}

// Cancelling the twin ends the whole pick: it does not return to the first picker, and the record
// keeps OLD.
TEST_F(WorkCodePickers, EscInATwinWritesNothing) {
  f.caller("zlog", {{"opno", S("OLD")}});
  f.host.actions.push_back(lkt::pressButton(1));  // getopno "Operation Code-2"
  f.host.actions.push_back(lkt::escape());
  lookups::openPicker("getopno", "zlog.opno", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getopcod");
  EXPECT_EQ(f.text("zlog.opno"), "OLD");
  // An unfilled numeric field reads as "0", not as an empty text.
  EXPECT_EQ(f.text("zlog.opcode"), "0");
}

// Button 0 stands for the order the picker already has, so pressing it names no twin and only
// moves the cursor.
TEST_F(WorkCodePickers, TheOwnOrderButtonGoesBackToTheFirstRow) {
  const lookups::PickerDef* def = f.registry.get<lookups::PickerDef>("getopno");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->buttons[0].caption, "Operation Code 1");
  f.pick("getopno", "zlog.opno", [](lookups::PickerSession& p) {
    // Moves off the first row first; otherwise the check for ASP would hold even if the button did
    // nothing.
    p.cursor().last();
    EXPECT_FALSE(p.press(0).has_value());
    EXPECT_EQ(xbase::rtrim(p.cursor().text("opno").bytes), "ASP");
    return lookups::PickerResult::cancelled();
  });
}

}  // namespace
