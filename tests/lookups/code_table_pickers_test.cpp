// The city, road class and surface type pickers.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::pickWhere;
using lkt::S;

// Each test gets new tables with a single row. The mail row's tabval differs from its city, so a
// test can tell which of the two was written, and the city is long enough to show a cut at 15.
class CodeTablePickers : public ::testing::Test {
 protected:
  void SetUp() override {
    f.table("mail", {{{{"city", S("SPRINGFIELD HEIGHTS VILLE")}, {"tabval", S("ROUTE 9")}, {"state", S("OH")},
                       {"zip", S("44002")}, {"twp", S("STP")}}}});
    f.table("rdclass", {{{{"class", S("COLLECTOR")}, {"desc", S("MINOR COLLECTOR")}}}});
    f.table("rdtype", {{{{"type", S("ASPHALT")}}}});
  }
  LookupFixture f;
};

// The same mail row is spread by the binding's own record: its township goes to twp in zlog but to
// unit in zname, and its zip to zipcode in vemdept.
TEST_F(CodeTablePickers, ACityBringsItsStateZipAndTownshipUnderEachRecordsNames) {
  f.caller("zlog", {{"twp", S("OLD")}});
  f.run("kbrfpop", "zlog.city", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("zlog.city"), "SPRINGFIELD HEIGHTS VILLE");
  EXPECT_EQ(f.text("zlog.state"), "OH");
  EXPECT_EQ(f.text("zlog.zip"), "44002");
  EXPECT_EQ(f.text("zlog.twp"), "STP");

  f.caller("zname");
  f.run("znamepop", "zname.city", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("zname.unit"), "STP");

  // The unit is filled beforehand to show that, unlike zname's, the township table's own unit is
  // not overwritten.
  f.caller("town", {{"unit", S("KEY")}});
  f.run("poptown", "town.city", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("town.city"), "SPRINGFIELD HEI");  // cut to the township's 15
  EXPECT_EQ(f.text("town.zip"), "44002");
  EXPECT_EQ(f.text("town.unit"), "KEY");

  f.caller("hinv");
  f.pick("getcity", "hinv.city", pickWhere("tabval", "ROUTE 9"));
  // For hinv, the row's tabval goes into mail.
  EXPECT_EQ(f.text("hinv.mail"), "ROUTE 9");
  f.caller("vemdept");
  f.pick("getcity", "vemdept.city", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("vemdept.zipcode"), "44002");
  f.caller("permits");
  f.pick("getcity", "permits.ccity", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("permits.ccity"), "SPRINGFIELD HEIGHTS VILLE");
  EXPECT_EQ(f.text("permits.czip"), "44002");
  // The ccity binding fills czip, so the permit's other zip must remain empty.
  EXPECT_EQ(f.text("permits.zip"), "");
}

TEST_F(CodeTablePickers, TheWorkSheetsSecondCityGetsTheCityAlone) {
  // The state starts as XX so that the pick into cityb can be seen to leave it, before the pick
  // into city replaces it with OH.
  f.caller("rm3head", {{"state", S("XX")}});
  f.pick("getcity", "rm3head.cityb", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("rm3head.cityb"), "SPRINGFIELD HEIGHTS VILLE");
  EXPECT_EQ(f.text("rm3head.state"), "XX");
  f.pick("getcity", "rm3head.city", pickWhere("tabval", "ROUTE 9"));
  EXPECT_EQ(f.text("rm3head.state"), "OH");
  EXPECT_EQ(f.text("rm3head.twp"), "STP");
}

TEST_F(CodeTablePickers, ClassesAndTypesIntoSectionsProjectsAndReportBounds) {
  // Presetting the type shows that picking a class does not disturb it; the same key program then
  // fills the type when given that binding.
  f.caller("rdmast", {{"type", S("KEEP")}});
  f.run("poproad", "rdmast.class", pickWhere("class", "COLLECTOR"));
  EXPECT_EQ(f.text("rdmast.class"), "COLLECTOR");
  EXPECT_EQ(f.text("rdmast.type"), "KEEP");
  f.run("poproad", "rdmast.type", pickWhere("type", "ASPHALT"));
  EXPECT_EQ(f.text("rdmast.type"), "ASPHALT");
  // Report bounds are plain variables and not table fields, so they are declared before a pick can
  // write to them.
  f.declare("classb2");
  f.declare("typee2");
  f.run("poproadr", "classb2", pickWhere("class", "COLLECTOR"));
  f.pick("gettype", "typee2", pickWhere("type", "ASPHALT"));
  EXPECT_EQ(f.text("classb2"), "COLLECTOR");
  EXPECT_EQ(f.text("typee2"), "ASPHALT");
  f.caller("project");
  f.pick("getclass", "project.class", pickWhere("class", "COLLECTOR"));
  EXPECT_EQ(f.text("project.class"), "COLLECTOR");
}

}  // namespace
