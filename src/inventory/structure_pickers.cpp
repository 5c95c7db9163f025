/*
 * Builds the picker definitions for culverts, bridges and guardrails and appends them to the
 * caller's list. Each family starts as a short table of orders; twin() turns one order into a
 * definition with its columns, headings and sort buttons, and the add functions then attach the
 * store rules, the road-location copies and, where needed, a filter or hook. No table is read
 * while the definitions are built: filters and hooks are only stored for a later call. Culverts
 * and bridges share the table culvert and are told apart by typestr.
 */
#include "inventory/structure_pickers.h"

#include <string>

#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/predicate.h"

namespace inventory {
namespace {

using namespace lookups;

// Which road-location copies a structure family's target field gets; the length rows differ.
enum class Family { Culvert, Bridge, Guardrail };

// In each pair the target field comes first and the source column second.
std::vector<Copy> whenSet(std::vector<std::pair<const char*, const char*>> list) {
  std::vector<Copy> c;
  for (auto [target, source] : list) c.push_back({target, source, Mark::WhenSet});
  return c;
}

// The cases are keyed by table and field: with the field culv_no they are zlog.culv_no,
// rm3det.culv_no or rm3time.culv_no, rm3head.culv_no and project.culv_no.
std::vector<CompanionCase> locationCases(Family family, const char* field) {
  auto name = [&](const char* table) { return std::string(table) + "." + field; };
  std::vector<Copy> log = whenSet({{"route", "route_no"}, {"rdname", "road_name"}, {"log_point", "log_point"},
                                   {"loccode", "loccode"}, {"location", "fromloc"}, {"toloc", "toloc"},
                                   {"twp", "unit"}});
  // The seven source columns are the same for each target, only the target names change: log_point
  // goes to blog here but to beglog in a project, and fromloc goes to bloc here but to location in
  // the log.
  std::vector<Copy> line = whenSet({{"route", "route_no"}, {"rdname", "road_name"}, {"blog", "log_point"},
                                    {"loccode", "loccode"}, {"bloc", "fromloc"}, {"eloc", "toloc"}, {"twp", "unit"}});
  std::vector<Copy> head = whenSet({{"rtno", "route_no"}, {"rdname", "road_name"}, {"log_point", "log_point"},
                                    {"roadsec", "loccode"}, {"bloc", "fromloc"}, {"eloc", "toloc"}, {"twp", "unit"}});
  std::vector<Copy> project = whenSet({{"route", "route_no"}, {"roadname", "road_name"}, {"beglog", "log_point"},
                                       {"loccode", "loccode"}, {"fromloc", "fromloc"}, {"toloc", "toloc"},
                                       {"twp", "unit"}});
  // Only culverts carry their length into the lines and headers.
  if (family == Family::Culvert) {
    line.push_back({"length", "length", Mark::WhenSet});
    head.push_back({"length", "length", Mark::WhenSet});
  }
  // A guardrail gets no length row here because projectLength() works its length out from measures
  // instead of copying a column.
  if (family != Family::Guardrail) {
    project.push_back({"length", "length", Mark::WhenSet});
    project.push_back({"width", "diameter_n", Mark::WhenSet});
  }
  return {{{name("zlog")}, log},
          {{name("rm3det"), name("rm3time")}, line},
          {{name("rm3head")}, head},
          {{name("project")}, project}};
}

// One twin of a family: what sets it apart from its siblings, while title, table and key are
// shared.
struct Order {
  const char* picker;
  const char* caption;
  const char* tag;
  std::vector<const char*> columns;
};

PickerDef twin(const Order& self, const std::vector<Order>& family, const char* title, const char* table,
               const char* alias, const char* key) {
  PickerDef d = picker(self.picker, title, title, table, alias, self.tag, key);
  static const std::pair<const char*, const char*> headings[] = {
      {"culv_no", "Structure #"}, {"guard_no", "Guardrail #"}, {"route_no", "Route"}, {"road_name", "Road Name"},
      {"log_point", "Log Point"}, {"loccode", "Road Section"}, {"unit", "Twp"}};
  // The outer loop runs over the order's own columns, so they appear in that sequence. A new
  // column also needs an entry in the headings above, or it is left out without any error.
  for (const char* f : self.columns)
    for (auto [field, heading] : headings)
      if (std::string(f) == field) d.columns.push_back({f, heading, {}});
  d.labels = headingsOf(d.columns);
  // Added after the column headings so that it is the last label.
  d.labels.push_back("Sort by:");
  // The comparison is by address, so self must be an element of family and not a copy. For
  // getculrd the Road Name button carries the tag roadname and no picker, while the other two name
  // getculv and getculrt and carry no tag.
  for (const Order& o : family) d.buttons.push_back({o.caption, &o == &self ? o.tag : "", &o == &self ? "" : o.picker});
  return d;
}

std::optional<xbase::Predicate> kind(const char* typestr, bool activeOnly) {
  using xbase::CompareOp;
  using xbase::Predicate;
  using xbase::Value;
  std::vector<Predicate> parts = {Predicate::compare("typestr", CompareOp::Eq, Value::character(typestr))};
  // Only Y marks a record as inactive; any other value passes.
  if (activeOnly) parts.push_back(Predicate::compare("inactive", CompareOp::Ne, Value::character("Y")));
  return Predicate::allOf(std::move(parts));
}

// A project's length from the guardrail's measures, as it comes out, negative too.
void projectLength(const PickScope& s) {
  // Both measures write the same field and the second write comes last. With endfeet 250, begfeet
  // 100, etrans 40 and btrans 10, the length is first 150 and ends as 30. If neither end measure
  // is above zero, the field is not touched.
  const double endfeet = s.row.get("endfeet").number;
  const double etrans = s.row.get("etrans").number;
  if (endfeet > 0)
    writeField(s.ctx, "project.length", xbase::Value::numeric(endfeet - s.row.get("begfeet").number));
  if (etrans > 0) writeField(s.ctx, "project.length", xbase::Value::numeric(etrans - s.row.get("btrans").number));
}

}  // namespace

void addCulvertPickers(std::vector<PickerDef>& out) {
  const std::vector<const char*> byNumber = {"culv_no", "route_no", "road_name", "log_point", "loccode", "unit"};
  const std::vector<const char*> byRoad = {"road_name", "culv_no", "route_no", "log_point", "loccode", "unit"};
  const std::vector<Order> culverts = {
      {"getculv", "Structure #", "culv_no", byNumber},
      {"getculrd", "Road Name", "roadname", byRoad},
      {"getculrt", "Route", "route", {"route_no", "road_name", "culv_no", "log_point", "loccode", "unit"}}};
  const std::vector<Order> bridges = {
      {"getbrdg", "Structure #", "culv_no", byNumber},
      {"getbrgrd", "Road Name", "roadname", byRoad},
      {"getbrgrt", "Route", "route", {"route_no", "culv_no", "road_name", "log_point", "loccode", "unit"}}};
  for (const Order& o : culverts) {
    PickerDef d = twin(o, culverts, "Select Culvert", "culvert", "culvert2", "culv_no");
    // Only the road-name order shows inactive culverts.
    const bool activeOnly = std::string(o.picker) != "getculrd";
    // The flag is captured by value because the order it came from is a local that is gone when
    // the filter runs.
    d.filter = [activeOnly](const LookupContext&, const xbase::TableSchema&) { return kind("CULVERT", activeOnly); };
    d.rules = storeRules({begins("culvn"), at(2, "culvn"), at(3, "culvn"), at(2, "stru")});
    d.companions = locationCases(Family::Culvert, "culv_no");
    out.push_back(std::move(d));
  }
  for (const Order& o : bridges) {
    PickerDef d = twin(o, bridges, "Select Bridge", "culvert", "culvert2", "culv_no");
    d.filter = [](const LookupContext&, const xbase::TableSchema&) { return kind("BRIDGE", false); };
    d.rules = storeRules({at(2, "brid"), at(2, "stru"), begins("bridge")});
    // The key handed back is still culv_no, but the receiving fields are called bridge, so the
    // cases are zlog.bridge, project.bridge and so on.
    d.companions = locationCases(Family::Bridge, "bridge");
    out.push_back(std::move(d));
  }
}

void addGuardrailPickers(std::vector<PickerDef>& out) {
  const std::vector<Order> guards = {
      {"getguard", "Guardrail #", "guard_no", {"guard_no", "route_no", "road_name", "log_point", "loccode"}},
      {"getgrdrd", "Road Name", "roadname", {"road_name", "guard_no", "route_no", "log_point", "loccode"}},
      {"getgrdrt", "Route", "route", {"route_no", "guard_no", "road_name", "log_point", "loccode"}}};
  for (const Order& o : guards) {
    // Guardrails have a table of their own, so no typestr filter is set.
    PickerDef d = twin(o, guards, "Select Guardrail", "guard", "guard2", "guard_no");
    d.rules = storeRules({begins("guardn"), at(2, "guardn"), at(2, "gardn"), at(3, "gardn"), at(2, "stru")});
    d.companions = locationCases(Family::Guardrail, "guard_no");
    d.hooks.push_back({exact("project.guard_no"), projectLength});
    out.push_back(std::move(d));
  }
}

}  // namespace inventory
