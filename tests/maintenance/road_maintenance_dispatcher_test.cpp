// `kbrmpop`: binding name to the picker, program or message, under the settings the rules read.
#include "maintenance/road_maintenance_dispatcher.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lookups/lookup_context.h"

namespace {


// Ties the fixture's lookup to the `kbrmpop` rules, so a test can compare one string for each
// binding: a picker or program name, a message, or blank when nothing happens.
struct Folder : mtt::DispatchFolder {
  std::string reaches(const std::string& binding) { return DispatchFolder::reaches(maintenance::kbrmpop(), binding); }
};

struct Case {
  const char* binding;
  const char* reached;
};

// Several names begin with another one, such as `rm3det.mat1loc` and `rm3det.mat1`, or
// `mtable.vendorno` and `mtable.vendor`. The longer name must reach its own picker and not that of
// the shorter. Three `hvtfmast` names are here to show that they end in the not-available answer
// although other names of that table open pickers.
TEST(Kbrmpop, WholeNamesBeforeKeywords) {
  const Case cases[] = {
      {"rm3det.mat1loc", "getinvl"},   {"rm3det.mat1", "getmatgp"},    {"mtable.vendorno", "getvend"},
      {"mtable.vendor", "getname"},    {"moptab.custom2", "getbucd2"}, {"moptab.custom", "getbucds"},
      {"rm3head.cityb", "getcity"},    {"rm3head.city", "getcity"},    {"rm3head.foreman", "getemp"},
      {"rm3crew.foreman", "getemp"},   {"moptab.paytype", "getpaytp"}, {"moptab.regact", "getbuexp"},
      {"hvtfmast.crew", "getcrew"},    {"culvert.culv_no", "culvass"}, {"guard.guard_no", "guardass"},
      {"rm3head.invoice", "invnoass"}, {"maint2.sign_id", "getsignno"}, {"rm3det.special", "getrm3cd"},
      {"rm3head.estnum", "getwork2"},  {"rm3det.project", "getwork"},  {"hvtfmast.emp01", lookups::kNotAvailable},
      {"hvtfmast.name01", lookups::kNotAvailable}, {"hvtfmast.opno", lookups::kNotAvailable},
  };
  Folder f;
  // Some rules test for their table before they open anything. Without `rinvloc`, for example,
  // `rm3det.mat1loc` would reach a message and not `getinvl`.
  for (const char* t : {"rinvloc", "mail", "project"}) f.table(t);
  f.present("name");
  for (const Case& c : cases) EXPECT_EQ(f.reaches(c.binding), c.reached) << c.binding;
}

// A name can match more than one keyword, so the order of the rules decides. `xmatloc` must be
// taken as an inventory location before `xmat` claims it, and `xcd1abc` and `xcd2abc` must be
// caught before the general `xcd`. `xstru` gives blank because its rule also depends on
// `which_str`, which is not defined here.
TEST(Kbrmpop, KeywordsInTheirOrder) {
  const Case cases[] = {
      {"xmatloc", "getinvl"},   {"xmat", "getmatgp"},      {"xcd1abc", "getbucds"},  {"xcd2abc", "getbucd2"},
      {"xcdoabc", "getmatgp"},  {"xcdabc", "getmatgp"},    {"xbloc_from", "getrdblc"}, {"xeloc_to", "getrdelc"},
      {"xyloc", "getrdsec"},    {"xyrdname_rest", "getroad"}, {"xyemp", "getemp"},    {"xyzemp", "getemp"},
      {"xyzuser", "getzuser"},  {"unitx", "gettwp"},       {"xrtwp", "gettwpr"},     {"xeq1", "getveh"},
      {"xstru", ""},            {"xyspecial", "getrm3cd"}, {"xrecnum", "gethvtws"},   {"xyinvloc", "getinvl"},
      {"zzz", lookups::kNotAvailable},
  };
  Folder f;
  // `xmatloc` and `xyinvloc` both need this table in order to reach their picker.
  f.table("rinvloc");
  for (const Case& c : cases) EXPECT_EQ(f.reaches(c.binding), c.reached) << c.binding;
}

// Two settings act together. The company name must match exactly apart from trailing spaces to get
// the list by name, `getemp2n`; one letter more, as in Engineers, falls back to `getemp`. A filled
// `cfiemp` stops the lookup with a message, but only for the bindings whose rule tests it. A blank
// `cfiemp` counts the same as an undefined one.
TEST(Kbrmpop, TheEmployeeRules) {
  struct EmpCase {
    const char* company;
    const char* cfiemp;  // nullptr: not defined in this run
    const char* binding;
    const char* reached;
  };
  const EmpCase cases[] = {
      {"Telba County Engineer", nullptr, "rm3det.emp1", "getemp2n"},
      {"Telba County Engineer  ", "", "rm3det.emp1", "getemp2n"},
      {"Telba County Engineers", nullptr, "rm3det.emp1", "getemp"},
      {"DEMO COUNTY ROAD DEPARTMENT", nullptr, "rm3det.emp1", "getemp"},
      {"Telba County Engineer", "00012", "rm3det.emp1", "Employee already selected"},
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "rm3head.selemp", "Employee already selected"},
      {"Telba County Engineer", "00012", "rm3head.foreman", "getemp2n"},  // rule B: no test
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "rm3head.takeby", "getemp"},
      {"Telba County Engineer", nullptr, "rm3crew.foreman", "getemp"},  // rule C: never by name
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "maint2.employee", "Employee already selected"},
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "xforem", "Employee already selected"},
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "xemp", "Employee already selected"},
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "xyemp", "getemp"},   // at 3: no test
      {"DEMO COUNTY ROAD DEPARTMENT", "00012", "xyzemp", "getemp"},  // at 4: no test
  };
  for (const EmpCase& c : cases) {
    Folder f;
    f.ctx.form.company = c.company;
    // The variable is left undefined for a null entry, so the undefined case and the blank case
    // are both exercised.
    if (c.cfiemp) f.set("cfiemp", c.cfiemp);
    // The null entry is replaced by a dash in the failure text, because a null character pointer
    // must not be streamed.
    EXPECT_EQ(f.reaches(c.binding), c.reached) << c.company << " / " << (c.cfiemp ? c.cfiemp : "-") << " / " << c.binding;
  }
}

// One folder is used before and after the two settings change, so the first four checks must stay
// ahead of the `set` calls. Material names move from `getmatgp` to `getmat`, but `xcdo` moves to
// `getmtab`, and `xcd1` keeps its budget picker under either setting.
TEST(Kbrmpop, EquipmentMaterialAndCostCodeRules) {
  Folder f;
  EXPECT_EQ(f.reaches("rm3det.eq1"), "getveh");
  EXPECT_EQ(f.reaches("hvtfmast.vehicle"), "getveh");
  EXPECT_EQ(f.reaches("rm3det.mat1"), "getmatgp");
  EXPECT_EQ(f.reaches("xcdo"), "getmatgp");
  f.set("cfeqpp", "Cost Table File");
  f.set("cfmatp", "Cost Table File");
  EXPECT_EQ(f.reaches("rm3det.eq1"), "geteqp");
  EXPECT_EQ(f.reaches("hvtfmast.spreader"), "geteqp");
  EXPECT_EQ(f.reaches("rm3det.mat1"), "getmat");
  EXPECT_EQ(f.reaches("rm3det.fuelpart"), "getmat");
  EXPECT_EQ(f.reaches("xmat"), "getmat");
  EXPECT_EQ(f.reaches("xcd"), "getmat");
  EXPECT_EQ(f.reaches("xcdo"), "getmtab");
  EXPECT_EQ(f.reaches("xcd1"), "getbucds");
  EXPECT_EQ(f.reaches("rm3det.mat1loc"), "Inventory Locations File not found");
}

// The kind in `which_str` chooses both the table to test and the picker to open. Culvert and
// Bridge share the `culvert` table but not the picker. Pipe matches no kind, so it gives blank
// with or without the table.
TEST(Kbrmpop, TheStructureRuleUnderEachKind) {
  const struct {
    const char* kind;
    const char* table;
    const char* present;
    const char* missing;
  } cases[] = {
      {"Culvert", "culvert", "getculv", "Culvert/Bridge File not found"},
      {"Guardrail", "guard", "getguard", "Guardrail File not found"},
      {"Sign", "sign", "getsignno", "Sign File not found"},
      {"Bridge", "culvert", "getbrdg", "Culvert/Bridge File not found"},
      {"Pipe", "culvert", "", ""},
  };
  for (const auto& c : cases) {
    Folder f;
    f.set("which_str", c.kind);
    // The missing-table message has to be checked before the next line adds the table. The two
    // checks also use different names, `xstru` and `xstruct`, which both fall under the same
    // keyword.
    EXPECT_EQ(f.reaches("xstru"), c.missing) << c.kind;
    f.table(c.table);
    EXPECT_EQ(f.reaches("xstruct"), c.present) << c.kind;
  }
  Folder blank;  // `which_str` never defined: nothing, silently
  blank.table("culvert");
  EXPECT_EQ(blank.reaches("xstru"), "");
}

// These bindings are really dispatched, so the side effects can be checked as well: no picker is
// shown, and the work area selected before the calls, `rm3head`, is still selected after a guard
// has refused.
TEST(Kbrmpop, GuardedCasesSayTheirMessageAndOpenNothing) {
  Folder f;
  f.caller("sign");
  f.caller("rm3head");  // the caller's work area
  lookups::dispatch(maintenance::kbrmpop(), "sign.sign_no", f.ctx);
  lookups::dispatch(maintenance::kbrmpop(), "maint2.project", f.ctx);
  lookups::dispatch(maintenance::kbrmpop(), "culvert.material", f.ctx);
  lookups::dispatch(maintenance::kbrmpop(), "xstru", f.ctx);
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.session.selected()->alias(), "rm3head");
  // One message is expected from each of the first three calls. The last call, `xstru`, adds
  // nothing because `which_str` is undefined; if it spoke, the final three messages would no
  // longer match.
  const std::vector<std::string> said{"Sign Number File not found", "Project/Work Order File not found",
                                      "KZP Master File not found"};
  EXPECT_EQ(std::vector<std::string>(f.io.shown.end() - 3, f.io.shown.end()), said);
}

// This rule goes straight to its picker, so the missing table is noticed only on opening. The
// whole message list is compared, which means the user must be told exactly once.
TEST(Kbrmpop, ACaseWithoutATableTestOpensNoPickerOverAMissingTable) {
  Folder f;
  f.caller("rm3head");
  lookups::dispatch(maintenance::kbrmpop(), "rm3head.twp", f.ctx);
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.io.shown, std::vector<std::string>{"Township File not found"});
}

TEST(Kbrmpop, TheInvoiceCaseRunsItsProgramWithTheBindingName) {
  Folder f;
  std::vector<std::string> ran;
  // A stand-alone program is registered under the name the rule reaches, and it records its
  // argument. That shows the program receives the full `rm3head.invoice` and not just the field
  // part.
  f.registry.put("invnoass", lookups::LookupProgram{[&](lookups::LookupContext&, const std::string& b) { ran.push_back(b); }});
  lookups::dispatch(maintenance::kbrmpop(), "rm3head.invoice", f.ctx);
  EXPECT_EQ(ran, std::vector<std::string>{"rm3head.invoice"});
}

}  // namespace
