// A project chosen for a work sheet carries its location, work code, estimate and structure numbers
// into the record, blanks included (a project without a bridge blanks the target's bridge); only
// the work code, and for `getwork2` the work order, are copied when set. A project code fills only
// the blank structure numbers, road section and township. A work sheet is picked by its number,
// a project's type and priority from their lists, each writing its key alone.
#include "maintenance/project_pickers.h"

#include "lookups/picker_helpers.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::CompanionCase;
using lookups::Copy;
using lookups::Mark;
using lookups::PickerDef;
using lookups::SortButton;

// Which work sheet record receives the project: `rm3head` or one of the `rm3det` lines.
enum class Into { Head, Detail };

// Builds the copies as pairs of target field and project field. Three targets have different names
// in the two records: the project's `route` goes to `rtno` in the head but to `route` in a detail
// line, `loccode` to `roadsec` or `loccode`, and `beglog` to `log_point` or `blog`.
std::vector<Copy> projectCopies(Into into, bool byEstimate) {
  const bool head = into == Into::Head;
  // `opno` and `workcode` are marked WhenSet, so a project without them leaves the sheet's own
  // values standing. The unmarked fields follow the project even when it is blank there.
  std::vector<Copy> c = {
      {head ? "rtno" : "route", "route"},       {"rdname", "roadname"},
      {head ? "roadsec" : "loccode", "loccode"}, {head ? "log_point" : "blog", "beglog"},
      {"elog", "endlog"},                        {"bloc", "fromloc"},
      {"eloc", "toloc"},                         {"opno", "opno", Mark::WhenSet},
      {"workcode", "workcode", Mark::WhenSet},   {"distrct", "distrct"},
      {"sec", "sec"},                            {"twp", "twp"},
      {"estnum", "recnum"},                      {"length", "length"},
      {"bridge", "bridge"},                      {"culv_no", "culv_no"},
      {"sign_no", "sign_no"},                    {"guard_no", "guard_no"},
  };
  // Picking by estimate writes `recnum` to the binding, so the work order has to travel as a
  // companion. An estimate that has no work order yet leaves `project` as it was.
  if (byEstimate) c.push_back({"project", "workord", Mark::WhenSet});
  return c;
}

// The list begins with the column it is picked by. `recnum` is shown only by estimate; the other
// list has just `replacev` under its estimate heading.
std::vector<lookups::Column> projectColumns(bool byEstimate) {
  if (byEstimate)
    return lookups::columns({{"recnum", "Estimate #"}, {"pdesc", "Description"}, {"wodate", "Date"},
                             {"workord", "Project/\nWork Order"}, {"route", "Route"}, {"roadname", "Road Name"},
                             {"replacev", "Road \nEstimate"}, {"loccode", "Section"}, {"fromloc", "From Loc."},
                             {"toloc", "To Loc."}});
  return lookups::columns({{"workord", "Project/\nWork Order"}, {"pdesc", "Description"}, {"wodate", "Date"},
                           {"replacev", "Estimate"}, {"route", "Route"}, {"roadname", "Road Name"},
                           {"loccode", "Road Sec"}, {"fromloc", "From Loc."}, {"toloc", "To Loc."}});
}

// These two differ in what they write as well as in their order: `getwork` gives the `workord` of
// the chosen project, `getwork2` its `recnum`.
PickerDef projectPicker(bool byEstimate) {
  const char* caption = "Select Work Order/Project";
  PickerDef d = lookups::picker(byEstimate ? "getwork2" : "getwork", caption, caption, "project", "project2",
                                byEstimate ? "recnum" : "workord", byEstimate ? "recnum" : "workord");
  d.columns = projectColumns(byEstimate);
  // The labels are derived from the columns, so the columns must be set before this line; the same
  // holds for the other pickers here.
  d.labels = lookups::headingsOf(d.columns);
  // "Issue Date" lists in work-order order, as "Work Order" does.
  d.buttons = {SortButton{"Road Name", "roadname", ""}, SortButton{"Route", "route", ""},
               SortButton{"Work Order", "workord", ""}, SortButton{"Issue Date", "workord", ""}};
  // Rules and cases follow the key: the estimate bindings belong to `recnum`, the project bindings
  // to `workord`. Moving a case to the other branch would pair it with the wrong key.
  if (byEstimate) {
    d.rules = lookups::storeRules({at(2, "recnum"), at(2, "estnum"), at(3, "estnum")});
    d.companions = {{{"rm3head.estnum"}, projectCopies(Into::Head, true)},
                    {{"rm3det.estnum"}, projectCopies(Into::Detail, true)}};
  } else {
    d.rules = lookups::storeRules(
        {at(2, "project"), at(3, "project"), at(2, "wonum"), at(1, "projectb"), at(1, "projecte")});
    // `rsal` takes a shorter list under its own field names, for example `bridge` into
    // `bridgenum`, and gets no work code, estimate or log points.
    d.companions = {{{"rm3head.project"}, projectCopies(Into::Head, false)},
                    {{"rm3det.project"}, projectCopies(Into::Detail, false)},
                    {{"rsal.project"},
                     lookups::copies({"route_no<-route", "roadname", "bridgenum<-bridge", "culvertnum<-culv_no",
                                      "signnum<-sign_no", "guardnum<-guard_no"})}};
  }
  return d;
}

std::vector<CompanionCase> projectCodeCases() {
  // Takes the list by value and marks the copy, so `structures` can be used again, and a field
  // added to any of these lists is protected from overwriting as well.
  auto whenEmpty = [](std::vector<Copy> c) {
    for (Copy& x : c) x.mark = Mark::WhenEmpty;
    return c;
  };
  const auto structures = lookups::copies({"culv_no", "bridge", "guard_no", "sign_no"});
  // `section` is the target's name for the road section; the source is `roadsec` of the project
  // code in each case.
  auto withPlace = [&](const char* section) {
    std::vector<Copy> c = structures;
    c.push_back({section, "roadsec"});
    c.push_back({"twp", "twp"});
    return whenEmpty(c);
  };
  // The time record receives the four structure numbers but neither section nor township. The
  // section goes to `loccode` in `rm3det` and `workfile`, and to `roadsec` in `rm3head`.
  return {{{"rm3det.special", "workfile.special"}, withPlace("loccode")},
          {{"rm3time.special"}, whenEmpty(structures)},
          {{"rm3head.special"}, withPlace("roadsec")}};
}

// Both twins write `special`, so changing from one list to the other does not change what is
// stored.
PickerDef projectCodePicker(bool byDescription) {
  const char* caption = "Select Project Code";
  PickerDef d = lookups::picker(byDescription ? "getrm3c2" : "getrm3cd", caption, caption, "rm3code", "rm3code2",
                                byDescription ? "desc" : "special", "special");
  // Only the first two columns trade places between the twins; the rest keep their order.
  std::pair<const char*, const char*> code{"special", "Project Code"}, desc{"desc", "Description"};
  auto first = byDescription ? desc : code, second = byDescription ? code : desc;
  d.columns = lookups::columns({first, second, {"date", "Date"}, {"sign_no", "Sign"}, {"culv_no", "Culvert"},
                                {"bridge", "Bridge"}, {"guard_no", "Guardrail"}});
  d.labels = lookups::headingsOf(d.columns);
  // A button holds either an order of this list or, with the order left blank, the name of the
  // twin to go to. The button for the list's own order is therefore the one with a tag.
  if (byDescription)
    d.buttons = {SortButton{"Project Code", "", "getrm3cd"}, SortButton{"Description", "desc", ""}};
  else
    d.buttons = {SortButton{"Project Code", "special", ""}, SortButton{"Description", "", "getrm3c2"}};
  d.rules = lookups::storeRules({at(2, "special"), at(3, "special")});
  d.companions = projectCodeCases();
  return d;
}

// A work sheet by its number, in the orders of the sheet headers' tags.
PickerDef worksheetPicker() {
  PickerDef d = lookups::picker("gethvtws", "Select Hestrel ", "Select Hestrel", "rm3head", "hvthead", "recnum",
                                "recnum");
  d.columns = lookups::columns({{"recnum", "WS#"}, {"date", "Date"}, {"project", "Project/\nWork Order"},
                                {"rtno", "Route"}, {"rdname", "Road Name"}, {"roadsec", "Road Sec."},
                                {"bloc", "From Loc."}, {"eloc", "To Loc."}, {"special", "Project Code"}});
  d.labels = lookups::headingsOf(d.columns);
  // The second value is a tag, not a column: road name and work order sort by `rdname1` and
  // `project1`, although the columns shown are `rdname` and `project`.
  d.buttons = {SortButton{"Road Name", "rdname1", ""}, SortButton{"WS #", "recnum", ""},
               SortButton{"Work Order", "project1", ""}, SortButton{"Date", "date", ""},
               SortButton{"Project Code", "special", ""}};
  d.rules = lookups::storeRules({at(2, "recnum"), at(3, "recnum")});
  return d;
}

// A project's type or priority: a code and its description.
// Each table's one tag bears its name.
PickerDef projectCodeListPicker(const char* name, const char* caption, const char* table, const char* alias,
                                const char* key, const char* heading, const char* keyword) {
  // The table name is passed twice, the second time as the order. `getwotype`, for instance, opens
  // `projtype` as `projtype2`, orders it by the tag `projtype` and writes `type`.
  PickerDef d = lookups::picker(name, caption, caption, table, alias, table, key);
  d.columns = lookups::columns({{key, heading}, {"descript", "Description"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, keyword)});
  return d;
}

}  // namespace

void addProjectPickers(std::vector<PickerDef>& out) {
  out.push_back(projectPicker(false));
  out.push_back(projectPicker(true));
  // The project code twins name each other in their buttons, so they have to be added or removed
  // together.
  out.push_back(projectCodePicker(false));
  out.push_back(projectCodePicker(true));
  out.push_back(worksheetPicker());
  out.push_back(projectCodeListPicker("getwotype", "Select Work Order Type", "projtype", "projtype2", "type", "Type", "wotype"));
  out.push_back(
      projectCodeListPicker("getwoprio", "Select Work Order Priority", "projprio", "projprio2", "priority", "Priority",
                            "woprio"));
}

}  // namespace maintenance
