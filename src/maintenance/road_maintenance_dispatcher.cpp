// Every whole name comes before any keyword, so a name that begins with another listed name
// reaches only its own row ("rm3det.mat1loc" and "rm3det.mat1"); among the keywords the longer
// or more particular one stands first ("matloc" before "mat", "cd1"/"cd2"/"cdo" before "cd",
// "bloc"/"eloc" before "loc").
#include "maintenance/road_maintenance_dispatcher.h"

#include <initializer_list>

#include "maintenance/dispatch_rules.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::DispatchAction;
using lookups::DispatchCase;
using lookups::exact;
using lookups::NameTest;
using Rule = DispatchAction (*)(const lookups::LookupContext&);

// The message names both kinds of structure because getculv and getbrdg are guarded by the same
// culvert table.
constexpr const char* kCulvertMissing = "Culvert/Bridge File not found";
// Shared by guards on two tables: name, behind getvend and getname, and zname, behind the phone
// and last-name pickers.
constexpr const char* kVendorMissing = "Vendor File not found";
constexpr const char* kLocationsMissing = "Inventory Locations File not found";
constexpr const char* kProjectMissing = "Project/Work Order File not found";

// A table name and the message that goes with it, handed to lookups::guarded() as a pair. A row
// that gives no Guard hands on the two empty texts.
struct Guard {
  const char* table = "";
  const char* message = "";
};

// Adds one row per name, in the order listed, each with its own exact test but the same picker and
// guard. A name that needs another guard therefore has to move to a call of its own.
void names(std::vector<DispatchCase>& out, std::initializer_list<const char*> whole, const char* picker,
           Guard g = {}) {
  for (const char* n : whole) out.push_back(lookups::guarded(exact(n), picker, g.table, g.message));
}
// Adds rows that name no picker: the rule receives the lookup's context and returns the action, so
// the result can depend on the form's state at that moment. The four texts between the test and
// the rule stay empty. Rule is a plain function pointer, so a lambda with captures does not fit
// here.
void ruled(std::vector<DispatchCase>& out, std::initializer_list<const char*> whole, Rule rule) {
  for (const char* n : whole) out.push_back({exact(n), "", "", "", "", rule});
}
// A keyword counts at one position only, so the same word at two positions needs two rows. The
// position can also change the result: emp at 2 runs employeeRuleC, while at 3 and at 4 it opens
// getemp.
DispatchCase key(int position, const char* keyword, const char* picker, Guard g = {}) {
  return lookups::guarded(at(position, keyword), picker, g.table, g.message);
}
// The keyword counterpart of ruled(), for one row at a time.
DispatchCase keyRule(int position, const char* keyword, Rule rule) { return {at(position, keyword), "", "", "", "", rule}; }

// Rows stay in the order they are added, and that order decides when two keywords fit the same
// name: with cd ahead of cd1, a cd1 name would end in materialRule and not reach getbucds. Where
// both rows give the same picker the order has no effect, as with workcode and work (getopcod) or
// loccode and loc (getrdsec). A new whole name belongs above the keyword block.
std::vector<DispatchCase> build() {
  std::vector<DispatchCase> c;
  // These guards are named because whole names and keywords both use them; a guard needed by a
  // single row is written out in that row.
  const Guard culvert{"culvert", kCulvertMissing}, guard{"guard", "Guardrail File not found"},
      sign{"sign", "Sign File not found"}, vendor{"name", kVendorMissing}, rinvloc{"rinvloc", kLocationsMissing},
      project{"project", kProjectMissing};
  // Whole names.
  names(c, {"rm3head.twp", "rm3det.twp", "rm3code.twp", "workfile.twp", "culvert.unit", "guard.unit"}, "gettwp");
  names(c, {"rm3head.rdname", "rm3det.rdname", "workfile.rdname", "culvert.road_name", "guard.road_name"}, "getroad");
  names(c, {"rm3head.rtno", "rm3det.route", "culvert.route_no", "guard.route_no"}, "getroute");
  names(c, {"rm3head.roadsec", "rm3det.loccode", "rm3code.roadsec", "workfile.loccode", "culvert.loccode",
            "guard.loccode"},
        "getrdsec");
  names(c, {"rm3head.bloc", "rm3det.bloc"}, "getrdblc");
  names(c, {"rm3head.eloc", "rm3det.eloc"}, "getrdelc");
  names(c, {"culvert.subdiv"}, "getsubd");
  names(c, {"rm3head.opno", "rm3det.opno"}, "getopno");
  names(c, {"rm3head.workcode", "rm3det.workcode", "workfile.workcode"}, "getopcod");
  names(c, {"rm3head.city", "rm3head.cityb"}, "getcity", {"mail", "Mail Routes File not found"});
  names(c, {"rm3head.phone"}, "getzphon", {"zname", kVendorMissing});
  names(c, {"rm3head.lname"}, "getzlnam", {"zname", kVendorMissing});
  names(c, {"rm3head.logno", "rm3det.logno"}, "getzlgm2");
  names(c, {"rm3head.project", "rm3det.project", "rm3code.project"}, "getwork");
  // Opens the same picker as the row above, but with the project guard, which the keyword rows for
  // project and estnum carry too.
  names(c, {"maint2.project"}, "getwork", project);
  names(c, {"rm3head.estnum", "rm3det.estnum"}, "getwork2");
  names(c, {"rm3head.special", "rm3det.special", "mtable.special", "workfile.special"}, "getrm3cd");
  // The whole name decides which of the three employee rules runs: foreman goes to employeeRuleB
  // in rm3head but to employeeRuleC in rm3crew. The column name alone is not enough to tell the
  // rule.
  ruled(c, {"rm3head.selemp", "rm3det.emp1"}, employeeRuleA);
  ruled(c, {"rm3head.foreman", "rm3head.takeby"}, employeeRuleB);
  ruled(c, {"rm3crew.foreman", "maint2.employee"}, employeeRuleC);
  names(c, {"hvtfmast.crew"}, "getcrew");
  names(c, {"rm3det.paytype", "hvtfmast.paytype", "workfile.paytype", "moptab.paytype"}, "getpaytp");
  names(c, {"rm3head.account", "rm3det.regact", "rm3det.otact", "hvtfmast.regact", "hvtfmast.otact", "moptab.regact",
            "moptab.otact"},
        "getbuexp");
  names(c, {"moptab.custom2"}, "getbucd2");
  names(c, {"moptab.custom"}, "getbucds");
  names(c, {"rm3head.vendorno", "rm3det.vendorno", "mtable.vendorno"}, "getvend", vendor);
  names(c, {"rm3head.vendnam", "rm3det.vendnam", "mtable.vendor"}, "getname", vendor);
  names(c, {"rm3det.vemcode"}, "getvcode", {"vemtab", "Vehicle Maintenance Code File not found"});
  names(c, {"hvtfmast.location", "rm3det.mat1loc", "rm3det.fuelploc"}, "getinvl", rinvloc);
  ruled(c, {"rm3det.eq1", "hvtfmast.vehicle", "hvtfmast.spreader"}, equipmentRule);
  ruled(c, {"rm3det.mat1", "rm3det.fuelpart", "hvtfmast.material"}, materialRule);
  // These material columns take getmatgp and look for the raw table, while rm3det.mat1 and
  // hvtfmast.material in the row above go through materialRule.
  names(c, {"culvert.material", "guard.material"}, "getmatgp", {"raw", "KZP Master File not found"});
  names(c, {"rm3head.culv_no", "rm3det.culv_no", "rm3code.culv_no"}, "getculv", culvert);
  names(c, {"rm3head.bridge", "rm3det.bridge", "rm3code.bridge"}, "getbrdg", culvert);
  names(c, {"rm3head.guard_no", "rm3det.guard_no", "rm3code.guard_no"}, "getguard", guard);
  names(c, {"rm3head.sign_no", "rm3det.sign_no", "rm3code.sign_no"}, "getsignno", sign);
  names(c, {"maint2.sign_id"}, "getsignno");
  names(c, {"sign.legend"}, "getsleg", {"sleg", "Sign Legend File not found"});
  // The last four whole names are built by hand, because their entry stands in the second text of
  // the case, for which names() has no argument; the first text stays empty. This is the one row
  // of the four that gives a table, and it is signnum, not the sign table that guards getsignno.
  c.push_back({exact("sign.sign_no"), "", "signass", "signnum", "Sign Number File not found"});
  c.push_back({exact("culvert.culv_no"), "", "culvass", "", ""});
  c.push_back({exact("guard.guard_no"), "", "guardass", "", ""});
  c.push_back({exact("rm3head.invoice"), "", "invnoass", "", ""});
  // Keywords, in their order.
  c.insert(c.end(), {
                        key(2, "matloc", "getinvl", rinvloc),
                        key(2, "cd1", "getbucds"),
                        key(2, "cd2", "getbucd2"),
                        key(3, "emp", "getemp"),
                        key(2, "crew", "getcrew"),
                        key(1, "unit", "gettwp"),
                        key(2, "unit", "gettwp"),
                        key(2, "twp", "gettwp"),
                        key(2, "rtwp", "gettwpr"),
                        key(2, "opno", "getopno"),
                        key(2, "workcode", "getopcod"),
                        key(2, "paytype", "getpaytp"),
                        key(2, "account", "getbuexp"),
                        key(2, "route", "getroute"),
                        key(2, "roadname", "getroad"),
                        key(2, "loccode", "getrdsec"),
                        key(2, "special", "getrm3cd"),
                        key(3, "special", "getrm3cd"),
                        keyRule(2, "forem", employeeRuleC),
                        keyRule(3, "forem", employeeRuleC),
                        key(2, "estnum", "getwork2", project),
                        key(3, "estnum", "getwork2", project),
                        key(2, "project", "getwork", project),
                        key(3, "project", "getwork", project),
                        key(2, "logno", "getzlgm2"),
                        key(2, "culvno", "getculv", culvert),
                        key(2, "signno", "getsignno", sign),
                        key(2, "gardno", "getguard", guard),
                        key(2, "brid", "getbrdg", culvert),
                        key(2, "bloc", "getrdblc"),
                        key(2, "eloc", "getrdelc"),
                        key(2, "recnum", "gethvtws"),
                        key(3, "recnum", "gethvtws"),
                        keyRule(2, "emp", employeeRuleC),
                        keyRule(2, "eq", equipmentRule),
                        keyRule(2, "mat", materialRule),
                        key(2, "work", "getopcod"),
                        key(2, "rdname", "getroad"),
                        key(2, "loc", "getrdsec"),
                        key(2, "roadsec", "getrdsec"),
                        key(3, "route", "getroute"),
                        key(3, "rdname", "getroad"),
                        key(3, "loc", "getrdsec"),
                        key(2, "supn", "getname", vendor),
                        key(2, "vendn", "getname", vendor),
                        keyRule(2, "stru", structureRule),
                        key(3, "invloc", "getinvl", rinvloc),
                        keyRule(2, "cdo", costCodeRule),
                        keyRule(2, "cd", materialRule),
                        key(4, "user", "getzuser"),
                        key(4, "emp", "getemp"),
                    });
  return c;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so callers may hold on to
// the reference. build() receives no context, so whatever depends on the current form or record
// has to sit in a rule, not in the building of the rows.
const lookups::Dispatcher& kbrmpop() {
  static const lookups::Dispatcher d{"kbrmpop", build()};
  return d;
}

}  // namespace maintenance
