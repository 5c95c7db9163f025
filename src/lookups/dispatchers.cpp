// The dispatch tables of the log forms (`kbrfpop`) and of the master and report forms. Order
// matters: exact names first, and a keyword placed earlier keeps its names from a later one.
#include "lookups/dispatch.h"

#include "formbase/core/registry.h"

namespace lookups {

// Builds the dispatch tables in memory and files each in the registry under its own name.
// Fragments that several forms share are functions returning cases, and `joined` strings them
// together with a form's own cases. Since a lookup takes the first case that holds, the place of a
// fragment in the `joined` list is part of the behaviour. The tables hold only names of pickers
// and programs; those are looked up when a case is carried out, not here.
std::vector<DispatchCase> joined(std::initializer_list<std::vector<DispatchCase>> parts) {
  std::vector<DispatchCase> out;
  for (const std::vector<DispatchCase>& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<DispatchCase> roadKeywordCases() {
  // These test the start of the name, so `route1` opens the route picker, while `broute` falls
  // through to the range cases.
  return {pick(begins("unit"), "gettwp"), pick(begins("rout"), "getroute"), pick(begins("road"), "getroad")};
}

std::vector<DispatchCase> roadRangeCases() {
  // Position 2 is the letter after the range prefix: `broute` and `eroute` both have "rout" there.
  return {pick(at(2, "rout"), "getroute"), pick(at(2, "rdnam"), "getroad"), pick(at(2, "twp"), "gettwp")};
}

namespace {

// One text for two log fields, the culvert number and the bridge, because both are guarded by the
// same table `culvert`.
constexpr const char* kCulvertMissing = "Culvert/Bridge File not found";

// The keywords after a range variable's first letter that the log form's and the import form's
// dispatchers share, in their order.
std::vector<DispatchCase> logKeywordCases() {
  // "supn" is deliberately short here: it takes `bsupnam` and `bsupnum` alike and opens the
  // company picker for both, whose own rules then tell name from number. A change to a keyword in
  // this list reaches both `kbrfpop` and `kbrfpopi`.
  return joined({roadRangeCases(),
                 {
                     pick(at(2, "unit"), "gettwp"), pick(at(2, "opno"), "getopno"),
                     pick(at(2, "opcod"), "getopcod"), pick(at(2, "who"), "getzuser"),
                     pick(at(2, "take"), "getzuser"), pick(at(2, "dept"), "getzdept"),
                     pick(at(2, "lnam"), "getzlnam"), pick(at(2, "cnam"), "getzvend"),
                     pick(at(2, "supn"), "getzvend"),
                 }});
}

std::vector<Dispatcher> build() {
  std::vector<Dispatcher> d;
  // Full field names come first, then keywords for report variables. `zlog.wonumber` runs the
  // program `wonumass`, whereas `bwonumber` passes the exact names and the road cases and reaches
  // "wonum", which opens `getzlogm`. A log field not listed, such as `zlog.date`, meets no keyword
  // either and gets the not-available message. The three pickers over optional tables are guarded;
  // a new one over such a table needs `guarded` too.
  d.push_back({"kbrfpop",
               joined({{
                   pick(exact("zlog.twp"), "gettwp"),
                   pick(exact("zlog.rdname"), "getroad"),
                   pick(exact("zlog.route"), "getroute"),
                   pick(exact("zlog.dept"), "getzdept"),
                   pick(exact("zlog.loccode"), "getrdsec"),
                   pick(exact("zlog.location"), "getrdblc"),
                   pick(exact("zlog.toloc"), "getrdelc"),
                   guarded(exact("zlog.culv_no"), "getculv", "culvert", kCulvertMissing),
                   guarded(exact("zlog.sign_no"), "getsignid", "sign", "Sign File not found"),
                   guarded(exact("zlog.guard_no"), "getguard", "guard", "Guardrail File not found"),
                   guarded(exact("zlog.bridge"), "getbrdg", "culvert", kCulvertMissing),
                   pick(exact("zlog.priority"), "getprior"),
                   program(exact("zlog.wonumber"), "wonumass"),
                   pick(exact("zlog.opno"), "getopno"),
                   pick(exact("zlog.opcode"), "getopcod"),
                   pick(exact("zlog.opdesc"), "getopdsc"),
                   pick(exact("zlog.takeby"), "getzuser"),
                   pick(exact("zlog.who"), "getzuser"),
                   pick(exact("zlog.lname"), "getzlnam"),
                   pick(exact("zlog.phone"), "getzphon"),
                   pick(exact("zlog.phone2"), "getzphnh"),
                   pick(exact("zlog.cname"), "getzvend"),
                   pick(exact("zlog.vendorno"), "getzvndn"),
                   pick(exact("zname.unit"), "gettwp"),
                   pick(exact("zlog.city"), "getcity"),
                   pick(exact("zname.city"), "getcity"),
               },
               roadKeywordCases(),
               {
                   pick(at(2, "road"), "getroad"),
                   pick(begins("locc"), "getrdsec"),
               },
               logKeywordCases(),
               {
                   pick(at(2, "home"), "getzphnh"),
                   pick(at(2, "wonum"), "getzlogm"),
                   pick(at(2, "proje"), "getzlogm"),
                   pick(at(2, "logno"), "getzlgm2"),
                   pick(at(2, "phon"), "getzphon"),
                   pick(at(2, "prio"), "getprior"),
                   pick(at(2, "date5"), "getzlogb"),
                   pick(at(4, "user"), "getzuser"),
               }})});

  // Exact names only, so a range variable such as `broute` finds nothing here; those belong to
  // `poproadr`.
  d.push_back({"poproad",
               {
                   pick(exact("rdmast.twp"), "gettwp"),
                   pick(exact("rdmast.snroute"), "getsnrte"),
                   pick(exact("rdmast.route"), "getroute"),
                   pick(exact("rdmast.roadname"), "getroad"),
                   pick(exact("rdmast.loccode"), "getrdsec"),
                   pick(exact("rdmast.subdiv"), "getsubd"),
                   pick(exact("rdmast.inspector"), "getemp"),
                   pick(exact("rdmast.class"), "getclass"),
                   pick(exact("rdmast.type"), "gettype"),
                   pick(exact("rdhist.inspector"), "getemp"),
                   pick(exact("rdhist.project"), "getwork"),
               }});

  // The same field `rdmast.class` as in `poproad`, but with another picker, which is why it needs
  // a dispatcher of its own.
  d.push_back({"poproad2", {pick(exact("rdmast.class"), "getrm3cd")}});

  // The "srout" case has to stay ahead of the shared road cases: `sroute` also has "rout" at
  // position 2, so behind them it would open `getroute` instead of `getsnrte`. Likewise `loccode`
  // is caught by its beginning, while `bloccode` is caught by "loc" at position 2.
  d.push_back({"poproadr", joined({{pick(begins("srout"), "getsnrte"), pick(at(2, "snro"), "getsnrte")},
                                   roadKeywordCases(),
                                   roadRangeCases(),
                                   {
                                       pick(begins("loccod"), "getrdsec"),
                                       pick(at(2, "loc"), "getrdsec"),
                                       pick(begins("type"), "gettype"),
                                       pick(begins("class"), "getclass"),
                                   }})});

  // `unit` and `bunit` need separate cases, since the first has the keyword at position 1 and the
  // second at 2.
  d.push_back({"poptown",
               {
                   pick(exact("town.city"), "getcity"),
                   pick(begins("unit"), "gettwp"),
                   pick(at(2, "unit"), "gettwp"),
               }});

  // The same unit keywords as in `poptown`, but they open `gettwpr`, not `gettwp`; "tnam" goes to
  // a third picker, `gettwprn`.
  d.push_back({"poptownr",
               {
                   pick(begins("unit"), "gettwpr"),
                   pick(at(2, "unit"), "gettwpr"),
                   pick(at(2, "tnam"), "gettwprn"),
               }});

  d.push_back({"zdeptpop",
               {
                   pick(exact("inv.dept"), "getzdept"),
                   pick(exact("zdept.deptabr"), "getzdept"),
                   pick(exact("zdept.department"), "getzdept"),
               }});

  // Here "supna" and "supnu" are told apart, unlike in the log form: `bsupnam` opens the company
  // picker and `bsupnum` the vendor-number picker. Shortening either to "supn" would send both to
  // whichever stands first. The city is guarded by the table `mail`, a test the log form's city
  // cases do not make.
  d.push_back({"znamepop",
               {
                   pick(exact("zname.twp"), "gettwp"),
                   pick(exact("zname.lname"), "getzlnam"),
                   pick(exact("zname.wphone"), "getzphon"),
                   pick(exact("zname.hphone"), "getzphnh"),
                   pick(exact("zname.supnam"), "getzvend"),
                   pick(exact("zname.vendorno"), "getzvndn"),
                   pick(exact("zname.unit"), "gettwp"),
                   guarded(exact("zname.city"), "getcity", "mail", "Mail Routes File not found"),
                   pick(exact("zname.emp"), "getzemp"),
                   pick(at(2, "lnam"), "getzlnam"),
                   pick(at(2, "supna"), "getzvend"),
                   pick(at(2, "supnu"), "getzvndn"),
                   pick(at(2, "vend1"), "getzvndn"),
                   pick(at(2, "home"), "getzphnh"),
                   pick(at(2, "phon"), "getzphon"),
                   pick(at(2, "emp"), "getzemp"),
               }});

  // `mail.twp` has "ail" after its first letter, so the keyword case cannot take it and the exact
  // name is listed as well.
  d.push_back({"mailrpop",
               {
                   pick(exact("mail.twp"), "gettwp"),
                   pick(at(2, "twp"), "gettwp"),
               }});

  d.push_back({"popmop2",
               {
                   pick(exact("moptab.custom2"), "getvcls"),
                   pick(exact("moptab.custom"), "getvcat"),
               }});
  // The import form's: its log-number and date ranges list the source folder's log (`getzlog1`,
  // `getzlog2`); the rest are the ordinary pickers over the data folder.
  d.push_back({"kbrfpopi",
               joined({{pick(at(2, "road"), "getroad")},
               logKeywordCases(),
               {
                   pick(at(2, "phon"), "getzphon"),
                   pick(at(2, "prio"), "getprior"),
                   pick(at(2, "logno"), "getzlog1"),
                   pick(exact("bdate"), "getzlog2"),
                   pick(exact("edate"), "getzlog2"),
                   pick(at(2, "proje"), "getzlogm"),
               }})});
  // The order of the dispatchers in this list does not matter to a lookup, which goes by name; the
  // order of the cases inside each one does.
  return d;
}

}  // namespace

void putDispatchers(formbase::Registry& registry) {
  for (Dispatcher& d : build()) {
    // The name is copied out before `d` is moved. Passing `d.name` in the same call as
    // `std::move(d)` would depend on the order in which the arguments are set up.
    std::string name = d.name;
    registry.put(std::move(name), std::move(d));
  }
}

}  // namespace lookups
