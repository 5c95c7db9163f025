// The culvert, bridge and guardrail pickers on fixture tables: who is listed in each order, and
// for each binding name the fields and variables a pick writes.
#include <algorithm>

#include <gtest/gtest.h>

#include "pick_cases.h"
#include "inventory/registrations.h"
#include "lookups/dispatch.h"

namespace {

using lkt::N;
using lkt::pickWhere;
using lkt::S;

// Culverts and bridges share the one culvert table and are told apart by typestr. Both kinds have
// an inactive row, C-003 and B-002, because the pickers treat those differently. X-001 is of
// neither kind, and X-002 spells its type in lower case; no expected list holds either, so the
// match on the kind is exact, case included.
struct StructureFixture : lkt::LookupFixture {
  StructureFixture() {
    inventory::registerAll(registry);
    table("culvert",
          {
              {{{"culv_no", S("C-001")}, {"typestr", S("CULVERT")}, {"route_no", S("CR 12")},
                {"road_name", S("ADAMS ROAD")}, {"log_point", N(2.5)}, {"loccode", S("CR-0012-001")},
                {"fromloc", S("AT MILL CREEK")}, {"toloc", S("N OF MILL")}, {"unit", S("BRN")}, {"length", N(40)},
                {"diameter_n", N(24)}}},
              // no road name, log point 0
              {{{"culv_no", S("C-002")}, {"typestr", S("CULVERT")}, {"route_no", S("CR 14")}, {"unit", S("CLY")}}},
              {{{"culv_no", S("C-003")}, {"typestr", S("CULVERT")}, {"inactive", S("Y")}, {"road_name", S("BIRCH")}}},
              {{{"culv_no", S("B-001")}, {"typestr", S("BRIDGE")}, {"route_no", S("CR 20")},
                {"road_name", S("CEDAR ROAD")}, {"log_point", N(4)}, {"length", N(120)}, {"diameter_n", N(36)}}},
              {{{"culv_no", S("B-002")}, {"typestr", S("BRIDGE")}, {"inactive", S("Y")}}},
              {{{"culv_no", S("X-001")}, {"typestr", S("FORD")}}},
              {{{"culv_no", S("X-002")}, {"typestr", S("culvert")}}},
          });
  }
  // Opens the picker, copies the numbers it shows and cancels, so the zlog binding is never
  // written and no log has to be open. The result is sorted, which makes it a test of membership
  // and not of order.
  std::vector<std::string> listedIn(const std::string& picker) {
    std::vector<std::string> got;
    pick(picker, "zlog.culv_no", [&](lookups::PickerSession& p) {
      got = lkt::listed(p, "culv_no");
      return lookups::PickerResult::cancelled();
    });
    std::sort(got.begin(), got.end());
    return got;
  }
};

// The inactive culvert C-003 appears in getculrd alone, while the inactive bridge B-002 appears in
// all three bridge orders. A change to one kind's filter should not be copied to the other.
TEST(CulvertPickers, EachOrderListsItsKindAndOnlyTheRoadNameOrderShowsInactiveCulverts) {
  struct Case {
    const char* picker;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"getculv", {"C-001", "C-002"}},           {"getculrt", {"C-001", "C-002"}},
      {"getculrd", {"C-001", "C-002", "C-003"}}, {"getbrdg", {"B-001", "B-002"}},
      {"getbrgrd", {"B-001", "B-002"}},          {"getbrgrt", {"B-001", "B-002"}},
  };
  for (const Case& c : cases) {
    StructureFixture f;
    EXPECT_EQ(f.listedIn(c.picker), c.listed) << c.picker;
  }
}

// The same source field lands under different names, or nowhere, depending on the binding. For
// B-001 a project takes length 120, diameter_n 36 as its width and log_point 4 as beglog. An
// rm3det line takes the 4 as blog but keeps length 0 for a bridge, whereas for culvert C-001 it
// does take the length, 40.
TEST(CulvertPickers, BindingNameToFieldsAndVariablesWritten) {
  const std::vector<invt::PickCase> cases = {
      {"getculv", "zlog.culv_no", "C-001",
       {{"zlog.culv_no", "C-001"}, {"zlog.route", "CR 12"}, {"zlog.rdname", "ADAMS ROAD"}, {"zlog.log_point", "2.5"},
        {"zlog.loccode", "CR-0012-001"}, {"zlog.location", "AT MILL CREEK"}, {"zlog.toloc", "N OF MILL"},
        {"zlog.twp", "BRN"}}},
      // a blank road name and log point 0 leave the log's; the route and township still come
      {"getculv", "zlog.culv_no", "C-002",
       {{"zlog.rdname", "OLD ROAD"}, {"zlog.log_point", "1.25"}, {"zlog.route", "CR 14"}, {"zlog.twp", "CLY"}}},
      {"getbrdg", "project.bridge", "B-001",
       {{"project.bridge", "B-001"}, {"project.length", "120"}, {"project.width", "36"}, {"project.route", "CR 20"},
        {"project.roadname", "CEDAR ROAD"}, {"project.beglog", "4"}}},
      {"getbrdg", "rm3det.bridge", "B-001", {{"rm3det.bridge", "B-001"}, {"rm3det.length", "0"}, {"rm3det.blog", "4"}}},
      {"getculv", "rm3det.culv_no", "C-001", {{"rm3det.culv_no", "C-001"}, {"rm3det.length", "40"}}},
      {"getculv", "rm3code.culv_no", "C-001", {{"rm3code.culv_no", "C-001"}, {"rm3code.roadsec", ""}}},
      {"getculv", "xculvno5", "C-001", {{"xculvno5", "C-001"}, {"zlog.culv_no", ""}}},
      {"getculv", "bstru3", "C-001", {{"bstru3", "C-001"}}},
      {"getbrdg", "bridgeb", "B-001", {{"bridgeb", "B-001"}}},
      {"getbrgrd", "bridgeb", "B-001", {{"bridgeb", "B-001"}}},
      {"getbrgrt", "bridgeb", "B-001", {{"bridgeb", "B-001"}}},
  };
  // The log starts with a road name and log point so that C-002, which has neither, can be seen to
  // leave them. Its blank culv_no serves the xculvno5 case, where the variable is written and the
  // log's own number must stay empty.
  invt::expectPicks<StructureFixture>(cases, "culv_no", [](StructureFixture& f) {
    f.caller("zlog", {{"rdname", S("OLD ROAD")}, {"log_point", N(1.25)}});
    // These open with no values, so the "0" expected in rm3det.length and the "" in
    // rm3code.roadsec mean the pick did not touch them.
    for (const char* t : {"project", "rm3det", "rm3code"}) f.caller(t);
    for (const char* v : {"xculvno5", "bstru3", "bridgeb"}) f.declare(v);
  });
}

TEST(CulvertPickers, TheLogsStructureRowsOpenTheirPickers) {
  // The bridge row is found by culv_no as well, since bridges keep their number in that field of
  // the culvert table.
  for (auto [binding, picker, row] : {std::tuple{"zlog.culv_no", "getculv", "C-001"},
                                      std::tuple{"zlog.bridge", "getbrdg", "B-001"}}) {
    StructureFixture f;
    f.caller("zlog");
    f.run("kbrfpop", binding, pickWhere("culv_no", row));
    // Stops at the first binding that does not show exactly one window, before the list is
    // indexed.
    ASSERT_EQ(f.host.shown.size(), 1u) << binding;
    EXPECT_EQ(f.host.shown[0].picker, picker);
    EXPECT_EQ(f.text(binding), row);
  }
}

// Three windows in turn: getculv opens, its button 1 leads to getculrd, and button 0 there leads
// back to getculv, where the row is picked. The binding name has to survive both changes, or the
// pick would not know which log fields to fill.
TEST(CulvertPickers, RoadNameThenStructureNumberBringsBackGetculvForTheSameBinding) {
  StructureFixture f;
  f.caller("zlog");
  // Queued in the order the windows appear; the button indexes belong to different windows, so 1
  // and then 0 is not a sequence within one.
  f.host.actions.push_back(lkt::pressButton(1));  // "Road Name"
  f.host.actions.push_back(lkt::pressButton(0));  // "Structure #"
  f.host.actions.push_back(pickWhere("culv_no", "C-001"));
  lookups::dispatch("kbrfpop", "zlog.culv_no", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 3u);
  EXPECT_EQ(f.host.shown[1].picker, "getculrd");
  EXPECT_EQ(f.host.shown[2].picker, "getculv");
  EXPECT_EQ(f.host.shown[2].binding, "zlog.culv_no");
  // The location comes along with the number, so the getculv reached by way of the twin still
  // fills the log in full.
  EXPECT_EQ(f.text("zlog.location"), "AT MILL CREEK");
}

// The expected lengths follow this choice: with an etrans, etrans less btrans (650 - 50 = 600);
// otherwise, with an endfeet, endfeet less begfeet (900 - 100 = 800); with neither end, the
// project keeps its 55. The sign is not corrected, so 100 - 900 gives -800.
TEST(GuardrailPickers, AProjectsLengthFromTheMeasuresNegativeToo) {
  struct Case {
    double begfeet, endfeet, btrans, etrans;
    std::string length;  // the project's, which held 55 before
  };
  for (const Case& c : {Case{100, 900, 0, 0, "800"}, Case{100, 900, 50, 650, "600"}, Case{100, 0, 50, 0, "55"},
                        Case{900, 100, 0, 0, "-800"}}) {
    // Uses the plain fixture because the guard table differs from case to case and has to be built
    // from the case's measures.
    lkt::LookupFixture f;
    inventory::registerAll(f.registry);
    f.table("guard", {{{{"guard_no", S("G-1")}, {"route_no", S("CR 3")}, {"fromloc", S("AT BRIDGE")},
                        {"begfeet", N(c.begfeet)}, {"endfeet", N(c.endfeet)}, {"btrans", N(c.btrans)},
                        {"etrans", N(c.etrans)}}}});
    // A starting length of 55 matches none of the computed results, so seeing it again means
    // nothing was written.
    f.caller("project", {{"length", N(55)}});
    f.pick("getguard", "project.guard_no", pickWhere("guard_no", "G-1"));
    EXPECT_EQ(f.text("project.length"), c.length) << c.begfeet << " " << c.endfeet << " " << c.etrans;
    EXPECT_EQ(f.text("project.guard_no"), "G-1");
    EXPECT_EQ(f.text("project.fromloc"), "AT BRIDGE");
  }
}

// The guard row carries no road name or log point, so the log must keep OLD ROAD and 1.25 while it
// takes the route and both locations. The twins and the rm3code line are then picked on the same
// fixture.
TEST(GuardrailPickers, BindingNameToFieldsAndVariablesWritten) {
  lkt::LookupFixture f;
  inventory::registerAll(f.registry);
  f.table("guard", {{{{"guard_no", S("G-1")}, {"route_no", S("CR 3")}, {"fromloc", S("AT BRIDGE")},
                      {"toloc", S("END")}, {"unit", S("BRN")}, {"begfeet", N(100)}, {"endfeet", N(900)}}}});
  f.caller("zlog", {{"rdname", S("OLD ROAD")}, {"log_point", N(1.25)}});
  f.caller("rm3code");
  for (const char* v : {"bgardno4", "guardno2"}) f.declare(v);
  f.run("kbrfpop", "zlog.guard_no", pickWhere("guard_no", "G-1"));
  // Checked access: with no window shown this throws and fails the test instead of reading past
  // the end.
  EXPECT_EQ(f.host.shown.at(0).picker, "getguard");
  EXPECT_EQ(f.text("zlog.guard_no"), "G-1");
  EXPECT_EQ(f.text("zlog.location"), "AT BRIDGE");
  EXPECT_EQ(f.text("zlog.toloc"), "END");
  EXPECT_EQ(f.text("zlog.rdname"), "OLD ROAD");
  EXPECT_EQ(f.text("zlog.log_point"), "1.25");
  EXPECT_EQ(f.text("zlog.route"), "CR 3");
  // The two twin orders are opened directly on plain variables, which receive the guardrail
  // number.
  f.pick("getgrdrd", "bgardno4", pickWhere("guard_no", "G-1"));
  f.pick("getgrdrt", "guardno2", pickWhere("guard_no", "G-1"));
  f.pick("getguard", "rm3code.guard_no", pickWhere("guard_no", "G-1"));
  EXPECT_EQ(f.text("bgardno4"), "G-1");
  EXPECT_EQ(f.text("guardno2"), "G-1");
  EXPECT_EQ(f.text("rm3code.guard_no"), "G-1");
  // The work code line gets the number alone; its road section stays blank.
  EXPECT_EQ(f.text("rm3code.roadsec"), "");
}

}  // namespace
