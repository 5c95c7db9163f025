// The road section pickers over `rdmast` (by road name, route, section code, beginning and
// ending location) and the subdivision and snow-route pickers. The copy sets say which section
// fields each target record takes; which picker wrote the bound field decides the rest.
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"

namespace lookups {
namespace {

// The field each picker lists by.
enum class By { RoadName, Route, Section, FromLoc, ToLoc };

// Tells the two location pickers from the other three. The answer sets the marks in setL, the
// route in setG and the township's mark in townshipMark.
bool byLocation(By by) { return by == By::FromLoc || by == By::ToLoc; }

// The set for `zlog`. In each pair the target's field comes first and the section's field second.
// A pick by location always writes the locations and the log point; a pick by name, route or
// section code puts them under UnlessVarno.
std::vector<Copy> setL(By by) {
  const Mark tail = byLocation(by) ? Mark::Always : Mark::UnlessVarno;
  return {{"rdname", "roadname"}, {"route", "route"},       {"loccode", "loccode"},    {"twp", "twp"},
          {"location", "fromloc", tail}, {"toloc", "toloc", tail}, {"log_point", "beglog", tail}};
}

// The set for `culvert`, the same whichever field was picked by. Only the log point is
// conditional: a section with no beginning log leaves the record's own value standing.
std::vector<Copy> setC() {
  return {{"road_name", "roadname"}, {"route_no", "route"}, {"fromloc", "fromloc"}, {"toloc", "toloc"},
          {"loccode", "loccode"},    {"subdiv", "subdiv"},  {"unit", "twp"},        {"log_point", "beglog", Mark::WhenSet}};
}

// The set for `guard`. Unlike setC it also takes the ending log, and it copies the log points
// without a condition.
std::vector<Copy> setG(By by) {
  std::vector<Copy> c = {{"road_name", "roadname"}, {"fromloc", "fromloc"},  {"toloc", "toloc"},
                         {"loccode", "loccode"},    {"log_point", "beglog"}, {"endlog", "endlog"},
                         {"unit", "twp"}};
  // A pick by location leaves the guardrail's route as it was. For the others the route goes in
  // second, right after the road name, as in setC and setS.
  if (!byLocation(by)) c.insert(c.begin() + 1, Copy{"route_no", "route"});
  return c;
}

// Shared by `sign`, `signpic` and `sign2`. It has no ending location, and the ending location
// picker names none of these three as targets.
std::vector<Copy> setS() {
  return {{"road_name", "roadname"}, {"route_no", "route"}, {"roaddir", "roaddir"},
          {"loccode", "loccode"},    {"fromloc", "fromloc"}, {"subdiv", "subdiv"}};
}

// The township of sets W and P: by a field of the section, only a township the section has; by
// a location, only into a record that has none; time entries always take it.
Mark townshipMark(By by, bool timeEntry) {
  // The location test comes first and outranks timeEntry. The two location pickers name no
  // `rm3time` target, so the two conditions do not meet in the pickers below.
  if (byLocation(by)) return Mark::WhenEmpty;
  return timeEntry ? Mark::Always : Mark::WhenSet;
}

// One set serves `rm3head`, `rm3det`, `rm3time` and `workfile`. The section's fields are the same
// for all four; `rm3head` only names three of its own differently: `rtno`, `log_point` and
// `roadsec` where the others have `route`, `blog` and `loccode`.
std::vector<Copy> setW(By by, const std::string& table) {
  const bool head = table == "rm3head";
  std::vector<Copy> c = {{head ? "rtno" : "route", "route"},
                         {"rdname", "roadname"},
                         {"bloc", "fromloc"},
                         {"eloc", "toloc"},
                         {head ? "log_point" : "blog", "beglog"},
                         {"elog", "endlog"},
                         {head ? "roadsec" : "loccode", "loccode"},
                         {"distrct", "distrct"},
                         {"sec", "sec"},
                         {"twp", "twp", townshipMark(by, table == "rm3time")},
                         {"length", "length"}};
  // Only a pick by road name brings the class into `special`. The section code picker also writes
  // to `workfile`, but leaves that field alone.
  if (by == By::RoadName && table == "workfile") c.push_back({"special", "class", Mark::WhenSet});
  return c;
}

// The set for `project`, whose fields mostly bear the section's own names; `priority` is the
// exception and takes `pavecond`. The picker's field matters only for the township's mark.
std::vector<Copy> setP(By by) {
  return {{"roadname", "roadname"}, {"route", "route"},       {"length", "length"},   {"width", "width"},
          {"loccode", "loccode"},   {"fromloc", "fromloc"},   {"toloc", "toloc"},     {"twp", "twp", townshipMark(by, false)},
          {"beglog", "beglog"},     {"endlog", "endlog"},     {"sec", "sec"},         {"distrct", "distrct"},
          {"indate", "indate"},     {"type", "type"},         {"class", "class"},     {"cond", "cond"},
          {"surfmat", "surfmat"},   {"priority", "pavecond"}, {"adt", "adt"},       {"truckpct", "truckpct"},
          {"inspector", "inspector"}};
}

// Address records and permits: the other of route and road name, then their own fields.
std::vector<Copy> otherOfRouteAndName(By by, std::vector<Copy> rest) {
  // Any picker other than the one by road name gets the road name here, so this suits just the
  // road name and route pickers, the only ones that fill `hinv` and `permits`.
  rest.insert(rest.begin(), by == By::RoadName ? Copy{"route", "route"} : Copy{"roadname", "roadname"});
  return rest;
}

// The bound field was written by the key; a copy set never writes it again.
CompanionCase companion(const std::string& binding, std::vector<Copy> copies) {
  // "zlog.rdname" has its dot at 4, so the field is "rdname". With no dot, find gives npos, adding
  // 1 wraps to 0, and the whole binding is taken as the field.
  const std::string field = binding.substr(binding.find('.') + 1);
  // For "zlog.rdname" this drops the `rdname` pair from setL's seven and leaves six. The match is
  // on the target's name, so the spelling in Targets must equal the one in the copy set, or the
  // field is written twice.
  std::erase_if(copies, [&](const Copy& c) { return c.target == field; });
  return {{binding}, std::move(copies)};
}

// The bound field of each target record that a picker's key writes; blank: the picker has none
// there. Filled by name, so a picker names only the targets it has.
struct Targets {
  std::string zlog{}, culvert{}, guard{}, sign{}, signpic{}, sign2{}, rm3head{}, rm3det{}, rm3time{}, workfile{},
      project{}, hinv{}, permits{}, oh1{};
  std::string crossRoad{};  // the sign's intersecting road or route
};

// Turns a picker's targets into its list of cases, one for each target named, in the order of the
// calls below. A new target table needs a field in Targets and an add line here.
std::vector<CompanionCase> companions(By by, const Targets& t) {
  std::vector<CompanionCase> out;
  auto add = [&](const std::string& name, std::vector<Copy> copies) {
    // A blank binding makes no case, so a pick there copies no further fields through this list.
    if (!name.empty()) out.push_back(companion(name, std::move(copies)));
  };
  add(t.zlog, setL(by));
  add(t.culvert, setC());
  add(t.guard, setG(by));
  add(t.sign, setS());
  add(t.signpic, setS());
  add(t.sign2, setS());
  add(t.rm3head, setW(by, "rm3head"));
  add(t.rm3det, setW(by, "rm3det"));
  add(t.rm3time, setW(by, "rm3time"));
  add(t.workfile, setW(by, "workfile"));
  add(t.project, setP(by));
  add(t.hinv, otherOfRouteAndName(by, {{"twp", "twp"}, {"subdiv", "subdiv"}, {"factor", "factor"}}));
  add(t.permits, otherOfRouteAndName(by, {{"twp", "twp"}, {"subdiv", "subdiv"}}));
  add(t.oh1, {by == By::RoadName ? Copy{"route", "route"} : Copy{"roadname", "roadname"}});
  // This binding is on the sign record too, but it fills only the other half of the intersecting
  // road: a name picked into `sign.inter_road` brings the route into `inter_rout` and leaves the
  // sign's own road as it is.
  add(t.crossRoad, {by == By::RoadName ? Copy{"inter_rout", "route"} : Copy{"inter_road", "roadname"}});
  return out;
}

// The base of all seven pickers below, the subdivision and snow route ones included: they share
// the table `rdmast` and differ in key, heading and tag.
PickerDef sectionPicker(const char* name, const char* heading, const char* tag, const char* key) {
  return picker(name, "Select Road Section", heading, "rdmast", "rdmasts", tag, key);
}

// A section code picked into "bloccodei" brings the section's township into `brtwp` while that
// still holds three blanks.
void townshipOfSectionBound(const PickScope& s) {
  // A variable that is missing or not of character kind is left alone, and so is a township
  // already filled in.
  auto now = s.ctx.vars().get("brtwp");
  if (now && now->kind == xbase::ValueKind::Character && isBlankValue(*now))
    storeVariable(s.ctx, "brtwp", s.row.get("twp"));
}

}  // namespace

void addRoadPickers(std::vector<PickerDef>& out) {
  PickerDef road = sectionPicker("getroad", "Select Road Section By Road Name", "rr", "roadname");
  road.columns = columns({{"roadname", "Road Name"}, {"route", "Route"}, {"loccode", "Road Sec."},
                       {"fromloc", "From Location"}, {"toloc", "To Location"}, {"class", "Class"}});
  road.rules = storeRules({begins("road"), at(2, "rdnam"), at(2, "road"), at(3, "road"), at(3, "rdname")});
  // Designated initializers must keep the order in which Targets declares its members, or this
  // does not compile. This picker is the only one that names every target.
  road.companions = companions(By::RoadName, {.zlog = "zlog.rdname",
                                              .culvert = "culvert.road_name",
                                              .guard = "guard.road_name",
                                              .sign = "sign.road_name",
                                              .signpic = "signpic.road_name",
                                              .sign2 = "sign2.road_name",
                                              .rm3head = "rm3head.rdname",
                                              .rm3det = "rm3det.rdname",
                                              .rm3time = "rm3time.rdname",
                                              .workfile = "workfile.rdname",
                                              .project = "project.roadname",
                                              .hinv = "hinv.roadname",
                                              .permits = "permits.roadname",
                                              .oh1 = "oh1.roadname",
                                              .crossRoad = "sign.inter_road"});

  PickerDef route = sectionPicker("getroute", "Select Road Section by Route", "route", "route");
  route.columns = columns({{"route", "Route"}, {"roadname", "Road Name"}, {"loccode", "Road Sec."},
                        {"fromloc", "From Location"}, {"toloc", "To Location"}, {"type", "Type"}});
  route.rules = storeRules({begins("rout"), at(2, "rout"), at(3, "rout")});
  // No `signpic`, `sign2` or `workfile` here, so those stay blank and get no case. A route picked
  // into `culvert.route_no` brings all of setC but the route itself.
  route.companions = companions(By::Route, {.zlog = "zlog.route",
                                           .culvert = "culvert.route_no",
                                           .guard = "guard.route_no",
                                           .sign = "sign.route_no",
                                           .rm3head = "rm3head.rtno",
                                           .rm3det = "rm3det.route",
                                           .rm3time = "rm3time.route",
                                           .project = "project.route",
                                           .hinv = "hinv.route",
                                           .permits = "permits.route",
                                           .oh1 = "oh1.route",
                                           .crossRoad = "sign.inter_rout"});

  PickerDef sec = sectionPicker("getrdsec", "Select Road Section", "loccode", "loccode");
  sec.columns = columns({{"loccode", "Road Sec."}, {"route", "Route"}, {"roadname", "Road Name"},
                      {"fromloc", "From Location"}, {"toloc", "To Location"}, {"type", "Type"}});
  sec.rules = storeRules({begins("locc"), at(2, "loc"), at(3, "loc"), at(2, "roadsec")});
  // The header's code field is `roadsec`, the name setW gives it for `rm3head`, so companion finds
  // and drops it there just as it drops `loccode` elsewhere.
  sec.companions = companions(By::Section, {.zlog = "zlog.loccode",
                                            .culvert = "culvert.loccode",
                                            .guard = "guard.loccode",
                                            .sign = "sign.loccode",
                                            .sign2 = "sign2.loccode",
                                            .rm3head = "rm3head.roadsec",
                                            .rm3det = "rm3det.loccode",
                                            .rm3time = "rm3time.loccode",
                                            .workfile = "workfile.loccode",
                                            .project = "project.loccode"});
  sec.hooks.push_back({begins("bloccodei"), townshipOfSectionBound});

  PickerDef from = sectionPicker("getrdblc", "Select Road Beginning Location", "fromloc", "fromloc");
  from.columns = columns({{"fromloc", "From Location"}, {"toloc", "To Location"}, {"loccode", "Road Sec."},
                       {"route", "Route"}, {"roadname", "Road Name"}, {"type", "Type"}});
  from.rules = storeRules({at(2, "bloc")});
  // For "guard.fromloc" the set has no route and loses `fromloc`, which leaves the road name,
  // ending location, section code, both logs and the unit.
  from.companions = companions(By::FromLoc, {.zlog = "zlog.location",
                                             .culvert = "culvert.fromloc",
                                             .guard = "guard.fromloc",
                                             .sign = "sign.fromloc",
                                             .signpic = "signpic.fromloc",
                                             .sign2 = "sign2.fromloc",
                                             .rm3head = "rm3head.bloc",
                                             .rm3det = "rm3det.bloc",
                                             .project = "project.fromloc"});

  PickerDef to = sectionPicker("getrdelc", "Select Road Ending Location", "toloc", "toloc");
  to.columns = columns({{"toloc", "To Location"}, {"fromloc", "From Location"}, {"loccode", "Road Sec."},
                     {"route", "Route"}, {"roadname", "Road Name"}, {"type", "Type"}});
  to.rules = storeRules({at(2, "eloc")});
  to.companions = companions(By::ToLoc, {.zlog = "zlog.toloc",
                                         .culvert = "culvert.toloc",
                                         .guard = "guard.toloc",
                                         .rm3head = "rm3head.eloc",
                                         .rm3det = "rm3det.eloc",
                                         .project = "project.toloc"});

  PickerDef subd = sectionPicker("getsubd", "Select Subdivision", "subdiv", "subdiv");
  subd.columns = columns({{"subdiv", "Subdivision"}, {"loccode", "Location"}, {"route", "Route"},
                       {"roadname", "Road Name"}, {"fromloc", "From Location"}, {"toloc", ""}});
  subd.rules = storeRules({begins("subdiv"), at(3, "subdiv"), at(2, "subdiv")});
  // Written out by hand, because By has no value for subdivisions. The first braces hold the
  // bindings of the case, the second its copies.
  subd.companions = {{{"permits.subdiv"}, {{"route", "route"}, {"twp", "twp"}, {"roadname", "roadname"}}}};

  PickerDef snow = sectionPicker("getsnrte", "Select Snow Route", "route", "snroute");
  snow.alias = "rdmast2";
  snow.filter = [](const LookupContext&, const xbase::TableSchema& schema) -> std::optional<xbase::Predicate> {
    // Lists the sections whose route equals their snow route: route 12 with snow route 12 shows,
    // with snow route 7 it does not. The EMPTY test drops sections where both are blank, which the
    // comparison alone would let through.
    return xbase::Predicate::expression(xbase::Expression::compile("route = snroute .AND. .NOT. EMPTY(route)", schema));
  };
  snow.columns = columns({{"snroute", "Snow Route"}, {"roadname", "Road Name"}, {"loccode", "Road Sec."},
                       {"fromloc", "From Location"}, {"toloc", "To Location"}, {"type", "Type"}});
  snow.rules = storeRules({begins("srout"), at(2, "snrout")});

  // Pointers let the loop change and move the locals themselves; a list of values would hold
  // copies. The labels must be taken from the columns before the move empties the definition. The
  // order here is the order in `out`.
  for (PickerDef* d : {&road, &route, &sec, &from, &to, &subd, &snow}) {
    d->labels = headingsOf(d->columns);
    out.push_back(std::move(*d));
  }
}

}  // namespace lookups
