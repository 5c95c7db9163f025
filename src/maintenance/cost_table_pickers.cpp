/*
 * Defines the equipment, vehicle and material pickers and what a pick in each fills besides the
 * bound value, mostly unit costs. Each builder sets the columns, key rules and companion cases of
 * its definitions, and addCostTablePickers appends the results to the caller's list. The
 * write-back acts on the first rule and the first companion case that match a binding, so the
 * order in which they are added here is part of the behaviour. The material pickers get theirs
 * from one shared function, materialCases.
 */
#include "maintenance/cost_table_pickers.h"

#include "lookups/picker_helpers.h"
#include "maintenance/fuel_cost.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::CompanionCase;
using lookups::KeyRule;
using lookups::PickerDef;
using lookups::Target;

using Filter = std::function<std::optional<xbase::Predicate>(const lookups::LookupContext&, const xbase::TableSchema&)>;

// The returned filter keeps the pointer, not a copy of the text, so pass a string literal or
// something that outlives the definition.
Filter activeOfKind(const char* kind) {
  return [kind](const lookups::LookupContext&, const xbase::TableSchema&) -> std::optional<xbase::Predicate> {
    using xbase::CompareOp;
    using xbase::Predicate;
    using xbase::Value;
    // Only "Y" takes a row off the list; one whose inactive flag is blank or "N" stays.
    return Predicate::allOf({Predicate::compare("cdtype", CompareOp::Eq, Value::character(kind)),
                             Predicate::compare("inactive", CompareOp::Ne, Value::character("Y"))});
  };
}

// A receivable line takes the cost and the description of any row chosen.
std::vector<CompanionCase> receivableItem() {
  std::vector<CompanionCase> c;
  // The write goes to the table of the binding, so a pick for "ttran2.item" fills ucost and idesc
  // in ttran2 and leaves ttran alone.
  for (const char* n : {"ttran.item", "ttran2.item"})
    c.push_back({{n}, lookups::copies({"ucost<-unit", "idesc<-matdesc"})});
  return c;
}

PickerDef equipment() {
  // Shows the active rows of kind "E", whose unit column serves as the hourly rate.
  PickerDef d = lookups::picker("geteqp", "Select Equipment", "Select Equipment", "mtable", "mtables", "cd", "cd");
  d.columns = lookups::columns({{"cd", "Code"},
                                {"matdesc", "Description"},
                                {"unit", "Hourly Rate"},
                                {"cpm", "Cost Per Mile"},
                                {"vendor", "Vendor"}});
  d.labels = lookups::headingsOf(d.columns);
  d.filter = activeOfKind("E");
  // An empty source stands for the key, so both rules store the code in the bound variable. "ceq"
  // names also fill the rates: a row with unit 42.50 and cpm 0.35 sets newcost to 42.50 and newcpm
  // to 0.35.
  d.rules = {KeyRule{begins("fake"), Target::Variable, "", {}},
             KeyRule{begins("ceq"), Target::Variable, "", {{"newcost", "unit"}, {"newcpm", "cpm"}}}};
  // Added last so that the "ceq" rule, which also sets the rates, is tried before these plain
  // stores.
  for (auto& r : lookups::storeRules({at(2, "eq"), at(2, "item")})) d.rules.push_back(r);
  d.companions = {
      {{"ditchwrk.eq1", "wodetail.eq1"}, lookups::copies({"eq1cost<-unit"})},
      {{"rm3det.eq1", "rm3time.eq1"}, lookups::copies({"eq1cost<-unit", "eq1cpm<-cpm"})},
      {{"rm3time.spreader"}, lookups::copies({"scost<-unit", "scpm<-cpm"})},
  };
  for (auto& c : receivableItem()) d.companions.push_back(c);
  return d;
}

// The counterpart of the equipment picker over the vehicle table: it fills the same cost fields,
// but the hourly figure comes from rental instead of unit.
PickerDef vehicles() {
  PickerDef d = lookups::picker("getveh", "Select Vehicle/Equipment", "Select Vehicle/Equipment", "vehicle", "vehicle2",
                                "inv_no", "inv_no");
  d.columns = lookups::columns({{"inv_no", "Vehicle "},
                                {"make", "Make"},
                                {"model", "Model"},
                                {"rental", "Cost/Hr."},
                                {"miles", "Odometer"},
                                {"hours", "Hours"},
                                {"date", "Date"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, "veh"), at(2, "vnum")});
  // This must stay ahead of the plain "eq" rule below, which would also match such names and leave
  // newcost and newcpm unset. The cpm value is read from the chosen record, though it is not among
  // the columns shown.
  d.rules.push_back(KeyRule{at(2, "eqp"), Target::Variable, "", {{"newcost", "rental"}, {"newcpm", "cpm"}}});
  for (auto& r : lookups::storeRules({at(2, "eq"), at(4, "veh")})) d.rules.push_back(r);
  d.companions = {
      {{"rm3det.eq1", "rm3time.eq1"}, lookups::copies({"eq1cost<-rental", "eq1cpm<-cpm"})},
      {{"wodetail.eq1"}, lookups::copies({"eq1cost<-rental"})},
      {{"rm3time.spreader"}, lookups::copies({"scost<-rental", "scpm<-cpm"})},
  };
  return d;
}

// The material cases every material picker shares, `getmtab` included.
void materialCases(PickerDef& d) {
  // Rules, companions and hooks are assigned, not appended, so whatever a caller set in them
  // before this call is lost.
  d.rules = lookups::storeRules({at(2, "cd")});
  // Unlike the equipment rules, this sets only newcost; newcpm keeps its value.
  d.rules.push_back(KeyRule{begins("cmat"), Target::Variable, "", {{"newcost", "unit"}}});
  for (auto& r : lookups::storeRules({at(2, "mat"), at(2, "item")})) d.rules.push_back(r);
  // A name without an arrow, such as "unittype", is copied to the field of the same name.
  d.companions = {
      {{"ditchwrk.mat1", "rm3det.mat1"}, lookups::copies({"mat1cost<-unit"})},
      {{"wodetail.mat1"}, lookups::copies({"mat1cost<-unit", "unittype"})},
  };
  for (auto& c : receivableItem()) d.companions.push_back(c);
  d.companions.push_back({kLineFuelPart, lookups::copies({"fuelunit<-unit"})});
  d.companions.push_back({kTimeFuelPart, lookups::copies({"fuelunit<-unit"})});
  // Slot n has its own cost field: for n = 3 the row's unit goes to mat3cost of the bound record.
  for (int n = 1; n <= 5; ++n) {
    const std::string cost = "mat" + std::to_string(n) + "cost";
    d.companions.push_back({timeMaterialSlot(n), {{cost, "unit"}}});
  }
  // The write-back runs hooks after the companion case, so these start once the fuelunit copies
  // above have been tried.
  d.hooks = lineAndTimeFuelAmount();
}

std::vector<PickerDef> materials() {
  PickerDef d = lookups::picker("", "Select Materials", "Select Materials", "mtable", "mtables", "", "cd");
  d.columns = lookups::columns({{"cd", "Code"}, {"matdesc", "Description"}, {"unit", "Cost"},
                                {"unittype", "Type Unit"}, {"vendor", "Vendor"}});
  d.filter = activeOfKind("M");
  // Must come before the twins are made, so that all three orders carry the same rules, cases and
  // hooks.
  materialCases(d);
  return lookups::sameListInOrders(d, {{"getmat", "cd", "Material", "cd"},
                                       {"getmat2", "matdesc", "Description", "matdesc"},
                                       {"getmat3", "vendor", "Supplier", "vendor"}});
}

// No filter is set, so inactive rows and every kind are listed, and the cdtype column tells the
// kinds apart. A row of equipment chosen here is still written back by the material rules.
PickerDef everyRow() {
  PickerDef d = lookups::picker("getmtab", "Select Materials", "Select Materials/Equipment from Cost Table File",
                                "mtable", "mtable", "cd", "cd");
  d.columns = lookups::columns({{"cd", "Code"},
                                {"cdtype", ""},
                                {"matdesc", "Description"},
                                {"unit", "Cost"},
                                {"unittype", "Type Unit"},
                                {"vendor", "Vendor"}});
  d.labels = lookups::headingsOf(d.columns);
  materialCases(d);
  return d;
}

}  // namespace

void addCostTablePickers(std::vector<PickerDef>& out) {
  out.push_back(equipment());
  out.push_back(vehicles());
  // The twins are moved out of the returned vector, which lives until the loop ends.
  for (PickerDef& d : materials()) out.push_back(std::move(d));
  out.push_back(everyRow());
}

}  // namespace maintenance
