// The road section, subdivision and snow-route pickers: the bound field or variable, and the
// section fields each target record takes.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;

// Two sections: one complete, one with no township, no subdivision, a log point of 0 and a snow
// route that is not its own route.
class RoadPickers : public ::testing::Test {
 protected:
  // ADAMS ROAD fills the fields that are copied only under a condition. BIRCH LANE leaves twp,
  // subdiv, class and beglog unset, so picking it shows whether a blank or zero overwrites the
  // target.
  void SetUp() override {
    f.table("rdmast",
            {{{{"route", S("CR-0001")},
               {"roadname", S("ADAMS ROAD")},
               {"loccode", S("CR-0001-001")},
               {"twp", S("NTP")},
               {"fromloc", S("MAIN ST")},
               {"toloc", S("ELM ST")},
               {"beglog", N(1.25)},
               {"endlog", N(2.5)},
               {"subdiv", S("OAK HILLS")},
               {"snroute", S("CR-0001")},
               {"sec", N(12)},
               {"distrct", S("2")},
               {"length", N(1.25)},
               {"width", N(24)},
               {"class", S("COLLECTOR")},
               {"type", S("ASPHALT")},
               {"roaddir", S("NB")},
               {"pavecond", N(7.5)},
               {"adt", N(1200)},
               {"truckpct", N(10)},
               {"inspector", S("JD")},
               {"factor", N(1.5)}}},
             {{{"route", S("CR-0002")},
               {"roadname", S("BIRCH LANE")},
               {"loccode", S("CR-0002-001")},
               {"fromloc", S("OAK AVE")},
               {"toloc", S("PINE AVE")},
               {"endlog", N(0.8)},
               {"snroute", S("CR-0001")},
               {"sec", N(3)},
               {"length", N(0.8)},
               {"type", S("GRAVEL")}}}});
  }
  // A log record that already holds a road.
  void oldLog() {
    // Every field starts with a value that neither section holds, so whatever still reads OLD or
    // 9.9 after a pick was not written.
    f.caller("zlog", {{"rdname", S("OLD")},
                      {"route", S("OLD")},
                      {"loccode", S("OLD")},
                      {"twp", S("OLD")},
                      {"location", S("OLD LOC")},
                      {"toloc", S("OLD TO")},
                      {"log_point", N(9.9)}});
  }
  // Returns the log's road fields in a fixed order, which the expected lists in the case tables
  // must follow. The last three entries, location, toloc and log_point, are the part that depends
  // on the owner.
  std::vector<std::string> logRoad() {
    std::vector<std::string> v;
    for (const char* n : {"rdname", "route", "loccode", "twp", "location", "toloc", "log_point"})
      v.push_back(f.text(std::string("zlog.") + n));
    return v;
  }
  LookupFixture f;
};

using Strings = std::vector<std::string>;

// The owner's name decides whether the last three fields are written. "Varno Township Roads" keeps
// OLD LOC, OLD TO and 9.9, while "VARNO TOWNSHIP" takes the section's values, so the match depends
// on upper and lower case.
TEST_F(RoadPickers, RoadNameForTheLogKeepsTheLocationsOnlyForVarnoOwners) {
  struct {
    const char* company;
    Strings expect;
  } cases[] = {
      {"DEMO COUNTY ROAD DEPARTMENT", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "MAIN ST", "ELM ST", "1.25"}},
      {"Varno Township Roads", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "OLD LOC", "OLD TO", "9.9"}},
      {"VARNO TOWNSHIP", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "MAIN ST", "ELM ST", "1.25"}},
  };
  for (const auto& c : cases) {
    // Closing all cursors and laying down a new OLD record keeps one case's writes from passing as
    // the result of the next.
    f.session.closeAll();
    oldLog();
    f.ctx.form.company = c.company;
    f.run("kbrfpop", "zlog.rdname", pickWhere("roadname", "ADAMS ROAD"));
    EXPECT_EQ(logRoad(), c.expect) << c.company;
  }
}

// Whichever field is bound, the other fields come from the same section record. Picking by route
// still follows the owner rule, so the Varno case keeps 9.9, whereas picking by either location
// writes 1.25 for the same kind of owner.
TEST_F(RoadPickers, EachFieldOfTheLogBringsTheRestOfTheSection) {
  struct {
    const char* binding;
    const char* field;
    const char* value;
    const char* company;
    Strings expect;
  } cases[] = {
      {"zlog.route", "route", "CR-0001", "Varno", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "OLD LOC", "OLD TO", "9.9"}},
      {"zlog.loccode", "loccode", "CR-0001-001", "Other", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "MAIN ST", "ELM ST", "1.25"}},
      // by a location the tail is written whatever the owner
      {"zlog.location", "fromloc", "MAIN ST", "Varno", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "MAIN ST", "ELM ST", "1.25"}},
      // the ending location brings the beginning location into `location`
      {"zlog.toloc", "toloc", "ELM ST", "Varno", {"ADAMS ROAD", "CR-0001", "CR-0001-001", "NTP", "MAIN ST", "ELM ST", "1.25"}},
  };
  for (const auto& c : cases) {
    f.session.closeAll();
    oldLog();
    f.ctx.form.company = c.company;
    // The binding names the log's field and c.field the section's column. They can differ:
    // zlog.location is picked through fromloc.
    f.run("kbrfpop", c.binding, pickWhere(c.field, c.value));
    EXPECT_EQ(logRoad(), c.expect) << c.binding;
  }
}

TEST_F(RoadPickers, ARangeVariableChangesAloneAndKeepsTheFullWidth) {
  oldLog();
  for (const char* v : {"mrdname5", "erdname9", "roadnameb2", "brdname7", "broadname"}) f.declare(v);
  f.run("kbrfpop", "mrdname5", pickWhere("roadname", "ADAMS ROAD"));
  // "ADAMS ROAD" has 10 characters and 22 blanks bring it to 32. value() is read here because
  // text() returns the value without the padding, which would hide a shortened variable.
  EXPECT_EQ(f.value("mrdname5").text, "ADAMS ROAD" + std::string(22, ' '));
  // A log record is open during the pick, yet a range variable must not pull the section into it.
  EXPECT_EQ(logRoad()[0], "OLD");
  f.run("poproadr", "brdname7", pickWhere("roadname", "BIRCH LANE"));
  EXPECT_EQ(f.text("brdname7"), "BIRCH LANE");
  // an undeclared bound creates nothing
  f.run("kbrfpop", "erdname5", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_FALSE(f.vars.has("erdname5"));
  EXPECT_EQ(logRoad()[0], "OLD");
}

// The table being edited is also the one the picker lists. Only the bound field may change,
// because copying the rest would overwrite the section being edited with another one.
TEST_F(RoadPickers, TheRoadMasterFormsOwnFieldsChangeAlone) {
  f.caller("rdmast", {{"roadname", S("TYPED")}, {"route", S("TYPED")}, {"loccode", S("TYPED")}});
  f.run("poproad", "rdmast.roadname", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_EQ(f.text("rdmast.roadname"), "ADAMS ROAD");
  EXPECT_EQ(f.text("rdmast.route"), "TYPED");
  // This takes the code of the second section while the name stays from the first pick, so neither
  // lookup brings its companion fields along.
  f.run("poproad", "rdmast.loccode", pickWhere("loccode", "CR-0002-001"));
  EXPECT_EQ(f.text("rdmast.loccode"), "CR-0002-001");
  EXPECT_EQ(f.text("rdmast.roadname"), "ADAMS ROAD");
}

// A section's beglog of 0 counts as no log point, so 4.5 stays. The township has no such
// exception: the blank twp of BIRCH LANE replaces XXX in unit.
TEST_F(RoadPickers, ACulvertOnASectionWithoutALogPointKeepsItsOwn) {
  f.caller("culvert", {{"log_point", N(4.5)}, {"unit", S("XXX")}});
  f.pick("getroad", "culvert.road_name", pickWhere("roadname", "BIRCH LANE"));
  EXPECT_EQ(f.text("culvert.road_name"), "BIRCH LANE");
  EXPECT_EQ(f.text("culvert.route_no"), "CR-0002");
  EXPECT_EQ(f.text("culvert.fromloc"), "OAK AVE");
  EXPECT_EQ(f.text("culvert.unit"), "");  // the township is copied blank or not
  EXPECT_EQ(f.text("culvert.log_point"), "4.5");
  // This section has a beglog of 1.25, so the log point is now replaced, which shows that the
  // earlier 4.5 was kept because of the zero.
  f.pick("getroute", "culvert.route_no", pickWhere("route", "CR-0001"));
  EXPECT_EQ(f.text("culvert.log_point"), "1.25");
  EXPECT_EQ(f.text("culvert.subdiv"), "OAK HILLS");
}

// The picker used decides whether the route is copied. Both picks land on the same section, but by
// location MINE stays, and by road name it becomes CR-0001.
TEST_F(RoadPickers, GuardrailsByLocationLeaveTheRouteAlone) {
  f.caller("guard", {{"route_no", S("MINE")}});
  f.pick("getrdblc", "guard.fromloc", pickWhere("fromloc", "MAIN ST"));
  EXPECT_EQ(f.text("guard.route_no"), "MINE");
  EXPECT_EQ(f.text("guard.road_name"), "ADAMS ROAD");
  EXPECT_EQ(f.text("guard.endlog"), "2.5");
  f.pick("getroad", "guard.road_name", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_EQ(f.text("guard.route_no"), "CR-0001");
}

TEST_F(RoadPickers, WorkSheetTownshipsFollowTheirRule) {
  // ownTwp is what the record holds before the pick and expect what it holds after. By road name,
  // rm3det takes NTP over OWN but ignores a blank township, while rm3time accepts even the blank.
  // By location, NTP goes in only where the township was blank, so OWN stays.
  struct {
    const char* picker;
    const char* binding;
    const char* field;
    const char* value;
    const char* ownTwp;
    const char* expect;
  } cases[] = {
      {"getroad", "rm3det.rdname", "roadname", "BIRCH LANE", "OWN", "OWN"},   // a blank township is not copied
      {"getroad", "rm3det.rdname", "roadname", "ADAMS ROAD", "OWN", "NTP"},
      {"getroad", "rm3time.rdname", "roadname", "BIRCH LANE", "OWN", ""},     // time entries always take it
      {"getrdblc", "rm3det.bloc", "fromloc", "MAIN ST", "OWN", "OWN"},        // by location: only into a blank one
      {"getrdblc", "rm3det.bloc", "fromloc", "MAIN ST", "", "NTP"},
      {"getrdelc", "rm3head.eloc", "toloc", "ELM ST", "", "NTP"},
      {"getrdsec", "project.loccode", "loccode", "CR-0002-001", "OWN", "OWN"},
      {"getrdblc", "project.fromloc", "fromloc", "MAIN ST", "OWN", "OWN"},
  };
  for (const auto& c : cases) {
    f.session.closeAll();
    // The part before the dot is the table to open, so "rm3det.rdname" gives "rm3det", and the
    // same name is used to read back twp.
    const std::string table = std::string(c.binding).substr(0, std::string(c.binding).find('.'));
    f.caller(table, {{"twp", S(c.ownTwp)}});
    f.pick(c.picker, c.binding, pickWhere(c.field, c.value));
    EXPECT_EQ(f.text(table + ".twp"), c.expect) << c.picker << " " << c.binding << " " << c.value;
  }
}

// The header has its own names for the section's fields: route goes to rtno, loccode to roadsec,
// fromloc to bloc, toloc to eloc, beglog to log_point and endlog to elog. A field renamed on
// either side must also change in that mapping.
TEST_F(RoadPickers, AWorkSheetHeaderTakesTheSectionUnderItsOwnNames) {
  f.caller("rm3head");
  f.pick("getroad", "rm3head.rdname", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_EQ(f.text("rm3head.rtno"), "CR-0001");
  EXPECT_EQ(f.text("rm3head.roadsec"), "CR-0001-001");
  EXPECT_EQ(f.text("rm3head.bloc"), "MAIN ST");
  EXPECT_EQ(f.text("rm3head.eloc"), "ELM ST");
  EXPECT_EQ(f.text("rm3head.log_point"), "1.25");
  EXPECT_EQ(f.text("rm3head.elog"), "2.5");
  EXPECT_EQ(f.text("rm3head.sec"), "12");
  EXPECT_EQ(f.text("rm3head.distrct"), "2");
  EXPECT_EQ(f.text("rm3head.length"), "1.25");
}

// The order of the picks matters. BIRCH LANE has no class and leaves KEEP, ADAMS ROAD then writes
// COLLECTOR, and the last pick goes back to the section without a class to show that it does not
// erase an earlier code.
TEST_F(RoadPickers, TheWorkFileTakesTheClassAsItsProjectCodeWhenThereIsOne) {
  f.caller("workfile", {{"special", S("KEEP")}});
  f.pick("getroad", "workfile.rdname", pickWhere("roadname", "BIRCH LANE"));
  EXPECT_EQ(f.text("workfile.special"), "KEEP");
  f.pick("getroad", "workfile.rdname", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_EQ(f.text("workfile.special"), "COLLECTOR");
  f.pick("getrdsec", "workfile.loccode", pickWhere("loccode", "CR-0002-001"));
  EXPECT_EQ(f.text("workfile.special"), "COLLECTOR");
}

TEST_F(RoadPickers, ProjectsSignsAddressesPermitsAndCrashReports) {
  f.caller("project");
  f.pick("getroad", "project.roadname", pickWhere("roadname", "ADAMS ROAD"));
  // A project's priority comes from the section's pavecond, 7.5 here.
  EXPECT_EQ(f.text("project.priority"), "7.5");
  EXPECT_EQ(f.text("project.class"), "COLLECTOR");
  EXPECT_EQ(f.text("project.inspector"), "JD");
  EXPECT_EQ(f.text("project.width"), "24");

  f.caller("sign", {}, "sign");
  f.pick("getrdsec", "sign.loccode", pickWhere("loccode", "CR-0001-001"));
  EXPECT_EQ(f.text("sign.road_name"), "ADAMS ROAD");
  EXPECT_EQ(f.text("sign.roaddir"), "NB");
  EXPECT_EQ(f.text("sign.subdiv"), "OAK HILLS");
  // Binding the crossing road's route fills only inter_rout and inter_road. The sign's own route
  // was set by the pick before, so reading CR-0001 afterwards shows that the two roads stay apart.
  f.pick("getroute", "sign.inter_rout", pickWhere("route", "CR-0002"));
  EXPECT_EQ(f.text("sign.inter_rout"), "CR-0002");
  EXPECT_EQ(f.text("sign.inter_road"), "BIRCH LANE");
  EXPECT_EQ(f.text("sign.route_no"), "CR-0001");  // the cross road touches nothing else

  f.caller("hinv");
  f.pick("getroute", "hinv.route", pickWhere("route", "CR-0001"));
  EXPECT_EQ(f.text("hinv.roadname"), "ADAMS ROAD");
  EXPECT_EQ(f.text("hinv.factor"), "1.5");
  f.caller("oh1");
  f.pick("getroad", "oh1.roadname", pickWhere("roadname", "ADAMS ROAD"));
  EXPECT_EQ(f.text("oh1.route"), "CR-0001");
  f.caller("permits");
  // Only the first section has a subdivision, so OAK HILLS leads to one record and its route,
  // township and road name.
  f.pick("getsubd", "permits.subdiv", pickWhere("subdiv", "OAK HILLS"));
  EXPECT_EQ(f.text("permits.route"), "CR-0001");
  EXPECT_EQ(f.text("permits.twp"), "NTP");
  EXPECT_EQ(f.text("permits.roadname"), "ADAMS ROAD");
}

TEST_F(RoadPickers, ASectionCodeIntoBloccodeiBringsTheTownshipOnlyIntoABlankBrtwp) {
  f.declare("bloccodei");
  // Three blanks count as an empty township, so NTP may be written. Once brtwp holds ABC, the next
  // pick changes bloccodei alone.
  f.declare("brtwp", S("   "));
  f.pick("getrdsec", "bloccodei", pickWhere("loccode", "CR-0001-001"));
  EXPECT_EQ(f.text("bloccodei"), "CR-0001-001");
  EXPECT_EQ(f.text("brtwp"), "NTP");
  f.declare("brtwp", S("ABC"));
  f.pick("getrdsec", "bloccodei", pickWhere("loccode", "CR-0002-001"));
  EXPECT_EQ(f.text("bloccodei"), "CR-0002-001");
  EXPECT_EQ(f.text("brtwp"), "ABC");
}

// This table replaces the one from SetUp. A row is listed when its snroute equals its route and is
// not blank: A and C qualify, B points to A, and THREE has two equal but blank values.
TEST_F(RoadPickers, SnowRoutesAreTheSectionsThatHeadTheirOwnRoute) {
  f.table("rdmast", {{{{"route", S("A")}, {"snroute", S("A")}, {"roadname", S("ONE")}}},
                     {{{"route", S("B")}, {"snroute", S("A")}, {"roadname", S("TWO")}}},
                     {{{"route", S("")}, {"snroute", S("")}, {"roadname", S("THREE")}}},
                     {{{"route", S("C")}, {"snroute", S("C")}, {"roadname", S("FOUR")}}}});
  std::vector<std::string> listed;
  f.declare("srouteb2");
  // The script reads the first column of the whole list and then answers picked() without choosing
  // a row. A, the first row listed, is what gets stored.
  f.run("poproadr", "srouteb2", [&](lookups::PickerSession& p) {
    listed = lkt::listed(p, p.def().columns[0].field);
    return lookups::PickerResult::picked();
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(f.text("srouteb2"), "A");
  f.caller("rdmast", {{"snroute", S("OLD")}, {"route", S("KEEP")}});
  f.run("poproad", "rdmast.snroute", pickWhere("snroute", "C"));
  EXPECT_EQ(f.text("rdmast.snroute"), "C");
  EXPECT_EQ(f.text("rdmast.route"), "KEEP");
}

}  // namespace
