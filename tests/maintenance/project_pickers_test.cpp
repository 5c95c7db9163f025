// The project and project code pickers: binding name to the fields and variables written, opened
// through the dispatchers that send those names.
#include "maintenance/project_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lookups/dispatch.h"

namespace {

using lkt::N;
using lkt::S;

// Holds the projects, project codes, sheets, types and priorities that the pickers list. Blank and
// zero fields are deliberate, since the tests turn on whether a blank overwrites, is skipped or
// gets filled.
struct Folder : mtt::PickerFolder {
  Folder() {
    // P-100 has no operation number, work code, bridge or guardrail, which tests what blanks do to
    // the caller. The second project has no `workord` but does have an `opno`, a `workcode` and a
    // bridge, so it can be found only by another field such as its description.
    table("project", {{{{"workord", S("P-100")}, {"recnum", N(7)}, {"pdesc", S("Overlay")}, {"route", S("CR 12")},
                        {"roadname", S("MILL ROAD")}, {"loccode", S("0012-01")}, {"fromloc", S("SR 4")},
                        {"toloc", S("TWP 9")}, {"beglog", N(1.25)}, {"endlog", N(2.5)}, {"opno", S("")},
                        {"workcode", N(0)}, {"distrct", S("2")}, {"sec", N(14)}, {"twp", S("LIB")},
                        {"length", N(1.25)}, {"bridge", S("")}, {"culv_no", S("C-7")}, {"sign_no", S("S-1")},
                        {"guard_no", S("")}}},
                      {{{"workord", S("")}, {"recnum", N(8)}, {"pdesc", S("Estimate only")}, {"opno", S("12")},
                        {"workcode", N(3.5)}, {"bridge", S("B-2")}}}});
    table("rm3code", {{{{"special", S("PC1")}, {"desc", S("Culvert job")}, {"culv_no", S("C-99")},
                        {"bridge", S("B-9")}, {"guard_no", S("G-9")}, {"sign_no", S("S-9")},
                        {"roadsec", S("0099-01")}, {"twp", S("UNI")}}}});
    // Sheet 2 is stored before sheet 1, so a list in number order differs from the stored order.
    // The road names sort the other way round from the numbers, which lets the re-ordering test
    // tell the two apart.
    table("rm3head", {{{{"recnum", N(2)}, {"rdname", S("ASH LANE")}, {"project", S("P-200")}}},
                      {{{"recnum", N(1)}, {"rdname", S("WILLOW ROAD")}, {"project", S("P-100")}}}});
    table("projtype", {{{{"type", S("RESURF")}, {"descript", S("Resurfacing")}}}});
    table("projprio", {{{{"priority", S("1")}, {"descript", S("Urgent")}}}});
  }
};

// The project's blank bridge and guardrail replace OLD-B and OLD-G, so a line does not keep
// structures from an earlier project. Its blank `opno` and zero `workcode` do not replace 07 and
// 2.
TEST(ProjectPickers, ADetailLineTakesTheProjectBlanksIncludedButKeepsItsWorkCode) {
  Folder f;
  f.caller("rm3det", {{"opno", S("07")}, {"workcode", N(2)}, {"bridge", S("OLD-B")}, {"guard_no", S("OLD-G")},
                      {"twp", S("OLD")}});
  f.kbrmpop("rm3det.project", lkt::pickWhere("workord", "P-100"));
  // The count is asserted before the first entry is read, and it also shows that the dispatcher
  // opened exactly one picker.
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_EQ(f.host.shown[0].picker, "getwork");
  // Several values land under another name: `workord` becomes `project`, `recnum` becomes
  // `estnum`, `fromloc` and `toloc` become `bloc` and `eloc`, and `beglog` and `endlog` become
  // `blog` and `elog`.
  const std::pair<const char*, const char*> written[] = {
      {"rm3det.project", "P-100"}, {"rm3det.route", "CR 12"},   {"rm3det.rdname", "MILL ROAD"},
      {"rm3det.loccode", "0012-01"}, {"rm3det.bloc", "SR 4"},   {"rm3det.eloc", "TWP 9"},
      {"rm3det.blog", "1.25"},     {"rm3det.elog", "2.5"},      {"rm3det.distrct", "2"},
      {"rm3det.sec", "14"},        {"rm3det.twp", "LIB"},       {"rm3det.estnum", "7"},
      {"rm3det.length", "1.25"},   {"rm3det.culv_no", "C-7"},   {"rm3det.sign_no", "S-1"},
      {"rm3det.bridge", ""},       {"rm3det.guard_no", ""},     {"rm3det.opno", "07"},
      {"rm3det.workcode", "2"},
  };
  for (const auto& [binding, v] : written) EXPECT_EQ(f.text(binding), v) << binding;
}

// The row is chosen by its description because its `workord` is blank. That blank must not wipe
// out KEPT, yet the estimate number 8 is still written, and the project's `opno` 12 replaces the
// header's 01.
TEST(ProjectPickers, TheHeaderByEstimateKeepsItsProjectWhenTheProjectHasNone) {
  Folder f;
  f.caller("rm3head", {{"project", S("KEPT")}, {"opno", S("01")}});
  f.kbrmpop("rm3head.estnum", lkt::pickWhere("pdesc", "Estimate only"));
  EXPECT_EQ(f.host.shown.at(0).picker, "getwork2");
  EXPECT_EQ(f.text("rm3head.estnum"), "8");
  EXPECT_EQ(f.text("rm3head.project"), "KEPT");
  EXPECT_EQ(f.text("rm3head.opno"), "12");
  EXPECT_EQ(f.text("rm3head.workcode"), "3.5");
  EXPECT_EQ(f.text("rm3head.bridge"), "B-2");
}

// Variables whose names contain `project` receive the number themselves, with or without the
// dispatcher. A field of a table that has no longer list of fields here, `rdhist`, gets the number
// in the bound field.
TEST(ProjectPickers, StoreCasesAndOtherNames) {
  Folder f;
  f.declare("xproject");
  f.declare("projectb");
  f.caller("rdhist");
  f.kbrmpop("xproject", lkt::pickWhere("workord", "P-100"));
  EXPECT_EQ(f.text("xproject"), "P-100");
  f.pick("getwork", "projectb", lkt::pickWhere("workord", "P-100"));
  EXPECT_EQ(f.text("projectb"), "P-100");
  f.pick("getwork", "rdhist.project", lkt::pickWhere("workord", "P-100"));
  EXPECT_EQ(f.text("rdhist.project"), "P-100");
}

// The same project values go to differently named fields here, such as `route` to `route_no` and
// `culv_no` to `culvertnum`. The project has no bridge, so `bridgenum` must read blank.
TEST(ProjectPickers, AnIssueLineTakesRoadAndStructures) {
  Folder f;
  f.caller("rsal");
  f.pick("getwork", "rsal.project", lkt::pickWhere("workord", "P-100"));
  const std::pair<const char*, const char*> written[] = {
      {"rsal.project", "P-100"}, {"rsal.route_no", "CR 12"}, {"rsal.roadname", "MILL ROAD"},
      {"rsal.culvertnum", "C-7"}, {"rsal.signnum", "S-1"},  {"rsal.bridgenum", ""},
  };
  for (const auto& [binding, v] : written) EXPECT_EQ(f.text(binding), v) << binding;
}

// A project code fills gaps, unlike a project, which overwrites. The line's culvert C-1 stays
// although the code has C-99, while the empty `twp` takes UNI and the unset `loccode` takes the
// code's `roadsec`.
TEST(ProjectCodePickers, OnlyBlankFieldsAreFilled) {
  Folder f;
  f.caller("rm3det", {{"culv_no", S("C-1")}, {"twp", S("")}});
  f.kbrmpop("rm3det.special", lkt::pickWhere("special", "PC1"));
  EXPECT_EQ(f.host.shown.at(0).picker, "getrm3cd");
  EXPECT_EQ(f.text("rm3det.special"), "PC1");
  EXPECT_EQ(f.text("rm3det.culv_no"), "C-1");
  EXPECT_EQ(f.text("rm3det.bridge"), "B-9");
  EXPECT_EQ(f.text("rm3det.loccode"), "0099-01");
  EXPECT_EQ(f.text("rm3det.twp"), "UNI");
}

// The code row has a road section and a township, so blank results mean they were not copied to
// the time line. The sign number shows that the pick did write the other data.
TEST(ProjectCodePickers, ATimeLineKeepsSectionAndTownship) {
  Folder f;
  f.caller("rm3time");
  f.pick("getrm3cd", "rm3time.special", lkt::pickWhere("special", "PC1"));
  EXPECT_EQ(f.text("rm3time.sign_no"), "S-9");
  EXPECT_EQ(f.text("rm3time.loccode"), "");
  EXPECT_EQ(f.text("rm3time.twp"), "");
}

TEST(ProjectCodePickers, TheTwinsOpenEachOther) {
  Folder f;
  f.caller("rm3head");
  // Each opened picker uses up one action. Button 1 in `getrm3cd` opens its twin, button 0 in the
  // twin comes back, and the third action picks a row, so three pickers are shown in all.
  f.host.actions = {lkt::pressButton(1), lkt::pressButton(0), lkt::pickFirst()};
  lookups::openPicker("getrm3cd", "rm3head.special", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 3u);
  EXPECT_EQ(f.host.shown[1].picker, "getrm3c2");
  EXPECT_EQ(f.host.shown[2].picker, "getrm3cd");
  EXPECT_EQ(f.text("rm3head.special"), "PC1");
  // The header receives the section in `roadsec`, whereas a detail line receives it in `loccode`.
  EXPECT_EQ(f.text("rm3head.roadsec"), "0099-01");
}

TEST(WorksheetPicker, ASheetByItsNumberIntoTheVariableOrTheField) {
  Folder f;
  f.declare("xrecnum");
  f.kbrmpop("xrecnum", lkt::pickWhere("rdname", "WILLOW ROAD"));
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_EQ(f.host.shown[0].picker, "gethvtws");
  EXPECT_EQ(f.text("xrecnum"), "1");
  f.caller("rm3det", {{"rdname", S("KEPT")}});
  f.pick("gethvtws", "rm3det.recnum", lkt::pickWhere("rdname", "ASH LANE"));
  EXPECT_EQ(f.text("rm3det.recnum"), "2");
  EXPECT_EQ(f.text("rm3det.rdname"), "KEPT");  // the number alone
  // listed by number; "Road Name" re-orders in place
  std::vector<std::string> byNumber, byName;
  // Both lists are read inside one session, before and after the button press, so the second shows
  // a re-ordering of the same picker and not a newly opened one. Cancelling ends it without a
  // choice.
  f.pick("gethvtws", "xrecnum", [&](lookups::PickerSession& p) {
    byNumber = lkt::listed(p, "rdname");
    p.press(0);
    byName = lkt::listed(p, "rdname");
    return lookups::PickerResult::cancelled();
  });
  EXPECT_EQ(byNumber, (std::vector<std::string>{"WILLOW ROAD", "ASH LANE"}));
  EXPECT_EQ(byName, (std::vector<std::string>{"ASH LANE", "WILLOW ROAD"}));
}

// Each picker is tried with a variable whose name carries its keyword, which receives the key
// itself. The type picker is also tried with a table field, which must be written through the
// binding.
TEST(ProjectTypeAndPriorityPickers, StoreOnTheirKeywordElseWriteTheField) {
  Folder f;
  f.declare("xwotypeb");
  f.pick("getwotype", "xwotypeb", lkt::pickWhere("type", "RESURF"));
  EXPECT_EQ(f.text("xwotypeb"), "RESURF");
  f.caller("project");
  f.pick("getwotype", "project.projtype", lkt::pickWhere("type", "RESURF"));
  EXPECT_EQ(f.text("project.projtype"), "RESURF");
  f.declare("xwoprio");
  f.pick("getwoprio", "xwoprio", lkt::pickWhere("priority", "1"));
  EXPECT_EQ(f.text("xwoprio"), "1");
}

}  // namespace
