// `getmatds` makes no `idesc2` copy for the receivable lines and none for a crew member's
// material location; the other four members share every case.
#include "maintenance/item_pickers.h"

#include "lookups/picker_helpers.h"
#include "maintenance/dispatch_rules.h"
#include "maintenance/fuel_cost.h"
#include "xbase/cursor.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::CompanionCase;
using lookups::Copy;
using lookups::Mark;
using lookups::PickerDef;

using xbase::CompareOp;
using xbase::Predicate;
using xbase::Value;

// Only the code N hides an item, so a record whose `acode` is blank is still listed.
Predicate active() { return Predicate::compare("acode", CompareOp::Ne, Value::character("N")); }
// The location is read from `cfinvloc` each time the filter is built, not when the picker is
// defined, so a changed location takes effect at the next use.
Predicate atMyLocation(const lookups::LookupContext& ctx) {
  return Predicate::allOf(
      {active(), Predicate::compare("loc", CompareOp::Eq, Value::character(runText(ctx, "cfinvloc")))});
}

// A user without a location starts with the active items of all locations; with `cfinvloc` set to
// YARD, say, the list opens on the active items whose `loc` is YARD. A filter is returned in both
// cases.
std::optional<Predicate> atOpening(const lookups::LookupContext& ctx, const xbase::TableSchema&) {
  return runText(ctx, "cfinvloc").empty() ? active() : atMyLocation(ctx);
}

// Each case pairs the binding names it serves with the fields filled beside the item number. In
// the copy lists "loc1<-loc" puts the item's `loc` into the target's `loc1`, and a name alone
// stands for both sides.
std::vector<CompanionCase> itemCases(bool byDescription) {
  auto receivable = [&] {
    std::vector<Copy> c = lookups::copies({"loc", "ucost<-acost", "idesc<-desc"});
    // The source here is the item's `comments`; `desc` has already gone to `idesc`.
    if (!byDescription) c.push_back({"idesc2", "comments"});
    return c;
  };
  const std::vector<Copy> part = lookups::copies({"loc1<-loc", "cost1<-acost", "desc1<-desc"});
  std::vector<CompanionCase> c = {
      {{"signmat.tagnum"}, lookups::copies({"loc", "cost<-acost", "supnum", "units", "desc"})},
      {{"rsal.tagnum"}, lookups::copies({"loc", "cost<-acost", "supnum", "units", "desc1<-desc"})},
      {{"rm3det.mat1"}, lookups::copies({"mat1loc<-loc", "mat1cost<-acost"})},
  };
  // The five material slots differ only in their digit: n = 3 gives the binding `rm3time.mat3`,
  // which fills `mat3loc` from `loc` and `mat3cost` from `acost`.
  for (int n = 1; n <= 5; ++n) {
    const std::string d = std::to_string(n);
    c.push_back({{"rm3time.mat" + d}, {{"mat" + d + "loc", "loc"}, {"mat" + d + "cost", "acost"}}});
  }
  c.push_back({{"ttran2.item"}, receivable()});
  c.push_back({{"ttran.item"}, receivable()});
  c.push_back({{"wodetail.mat1"}, lookups::copies({"mat1loc<-loc", "mat1cost<-acost"})});
  c.push_back({{"vehparts.part1"}, part});
  c.push_back({{"vfluid.part1"}, part});
  // A copy of its own, because `part` also serves `vehparts` and `vfluid`, which must not receive
  // `partcode1`.
  std::vector<Copy> job = part;
  // A code already entered stays, while location, cost and description follow the newly picked
  // item.
  job.push_back({"partcode1", "vcode", Mark::WhenEmpty});
  c.push_back({{"vjobpart.part1"}, job});
  c.push_back({{"ttranpay.item"}, lookups::copies({"loc", "ucost<-acost", "idesc<-desc"})});
  c.push_back({kLineFuelPart, {{"fuelunit", "acost"}, {"vemcode", "vcode", Mark::WhenEmpty}}});
  if (!byDescription) c.push_back({{"hvtfmast.material"}, lookups::copies({"location<-loc"})});
  c.push_back({{"kvquote.item"}, lookups::copies({"loc", "ucost<-acost", "idesc<-desc"})});
  return c;
}

// The items by number (its own button orders by number and location), type, description,
// shelf/bin and supplier, each list led by its order's column.
std::vector<PickerDef> itemPickers() {
  // Name and order stay blank in this shared definition; the five entries given to
  // `sameListInOrders` below supply them. The key is `tagnum` whichever list the user picks from.
  PickerDef d = lookups::picker("", "Select Materials", "Select Materials", "raw", "rawpop", "", "tagnum");
  d.columns = lookups::columns({{"tagnum", "Material"}, {"loc", "Location"}, {"loc2", "Shelf/Bin"},
                                {"qtyhand", "Qty Hand"}, {"desc", "Description"}, {"acost", "Cost"},
                                {"units", "Units"}, {"type", "Type"}, {"supname", "Supplier Name"},
                                {"supnum", "Supplier #"}});
  d.filter = atOpening;
  d.fullScreen = true;
  // Neither button brings back items coded N: the second lifts only the location test.
  d.filterButtons = {
      {"Show MY Location",
       [](const lookups::LookupContext& ctx, const xbase::TableSchema&) { return std::optional(atMyLocation(ctx)); }},
      {"Show ALL Locations",
       [](const lookups::LookupContext&, const xbase::TableSchema&) { return std::optional(active()); }},
  };
  d.rules = lookups::storeRules({at(2, "mat"), at(2, "part"), at(2, "cd"), at(2, "item"), at(3, "mat"),
                                 begins("materialb"), begins("materiale")});
  d.companions = itemCases(false);
  d.hooks = lineFuelAmount();
  d.note = "Right Mouse Click to Edit Exisiting Inventory Record";
  d.recordForm = "raw3";
  // a new item, active at the user's location; the target receives nothing
  d.add = lookups::AddButton{"Add NEW Inventory Item", {}, [](const lookups::AddScope& s) {
                               // Both presets agree with the filters above: Y is not N, and the
                               // location is the one `atMyLocation` compares with.
                               s.record.replaceText("acode", "Y");
                               s.record.replaceText("loc", runText(s.ctx, "cfinvloc"));
                             }, {}};
  // The position of these entries matters, since `getmatds` is reached by its index below.
  std::vector<PickerDef> all = lookups::sameListInOrders(d, {{"getmatgp", "tagnum", "Material", "tagnum", "rtag"},
                                                             {"getmattp", "type", "Type", "type"},
                                                             {"getmatds", "desc", "Description", "desc"},
                                                             {"getmatsb", "loc2", "Shelf/Bin", "loc2"},
                                                             {"getmatsp", "supname", "Supplier", "supname"}});
  // All five start with the cases of `itemCases(false)`; this replaces the whole list for index 2.
  // An entry inserted before `getmatds` would hand its cases to the wrong picker, so the index
  // must move with it.
  all[2].companions = itemCases(true);  // `getmatds`
  return all;
}

}  // namespace

// The loop keeps the returned vector alive until it ends, so each definition can be moved out
// instead of copied.
void addItemPickers(std::vector<PickerDef>& out) {
  for (PickerDef& d : itemPickers()) out.push_back(std::move(d));
}

}  // namespace maintenance
