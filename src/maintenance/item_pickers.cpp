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
using lookups::SortButton;

using xbase::CompareOp;
using xbase::Predicate;
using xbase::Value;

Predicate active() { return Predicate::compare("acode", CompareOp::Ne, Value::character("N")); }
Predicate atMyLocation(const lookups::LookupContext& ctx) {
  return Predicate::allOf(
      {active(), Predicate::compare("loc", CompareOp::Eq, Value::character(runText(ctx, "cfinvloc")))});
}

std::optional<Predicate> atOpening(const lookups::LookupContext& ctx, const xbase::TableSchema&) {
  return runText(ctx, "cfinvloc").empty() ? active() : atMyLocation(ctx);
}

enum class Order { Material, Type, Description, ShelfBin, Supplier };

struct Member {
  const char* name;
  const char* tag;      // initial order and first column
  const char* caption;  // its sort button
};
const Member kMembers[] = {{"getmatgp", "tagnum", "Material"},
                           {"getmattp", "type", "Type"},
                           {"getmatds", "desc", "Description"},
                           {"getmatsb", "loc2", "Shelf/Bin"},
                           {"getmatsp", "supname", "Supplier"}};

std::vector<lookups::Column> listColumns(Order order) {
  static const std::pair<const char*, const char*> all[] = {
      {"tagnum", "Material"},       {"loc", "Location"},     {"loc2", "Shelf/Bin"}, {"qtyhand", "Qty Hand"},
      {"desc", "Description"},      {"acost", "Cost"},       {"units", "Units"},    {"type", "Type"},
      {"supname", "Supplier Name"}, {"supnum", "Supplier #"}};
  const std::string first = kMembers[static_cast<int>(order)].tag;
  std::vector<lookups::Column> c;
  for (auto [f, h] : all)
    if (first == f) c.push_back({f, h, {}});
  for (auto [f, h] : all)
    if (first != f) c.push_back({f, h, {}});
  return c;
}

std::vector<CompanionCase> itemCases(Order order) {
  const bool byDescription = order == Order::Description;
  auto receivable = [&] {
    std::vector<Copy> c = lookups::copies({"loc", "ucost<-acost", "idesc<-desc"});
    if (!byDescription) c.push_back({"idesc2", "comments"});
    return c;
  };
  const std::vector<Copy> part = lookups::copies({"loc1<-loc", "cost1<-acost", "desc1<-desc"});
  std::vector<CompanionCase> c = {
      {{"signmat.tagnum"}, lookups::copies({"loc", "cost<-acost", "supnum", "units", "desc"})},
      {{"rsal.tagnum"}, lookups::copies({"loc", "cost<-acost", "supnum", "units", "desc1<-desc"})},
      {{"rm3det.mat1"}, lookups::copies({"mat1loc<-loc", "mat1cost<-acost"})},
  };
  for (int n = 1; n <= 5; ++n) {
    const std::string d = std::to_string(n);
    c.push_back({{"rm3time.mat" + d}, {{"mat" + d + "loc", "loc"}, {"mat" + d + "cost", "acost"}}});
  }
  c.push_back({{"ttran2.item"}, receivable()});
  c.push_back({{"ttran.item"}, receivable()});
  c.push_back({{"wodetail.mat1"}, lookups::copies({"mat1loc<-loc", "mat1cost<-acost"})});
  c.push_back({{"vehparts.part1"}, part});
  c.push_back({{"vfluid.part1"}, part});
  std::vector<Copy> job = part;
  job.push_back({"partcode1", "vcode", Mark::WhenEmpty});
  c.push_back({{"vjobpart.part1"}, job});
  c.push_back({{"ttranpay.item"}, lookups::copies({"loc", "ucost<-acost", "idesc<-desc"})});
  c.push_back({kLineFuelPart, {{"fuelunit", "acost"}, {"vemcode", "vcode", Mark::WhenEmpty}}});
  if (!byDescription) c.push_back({{"hvtfmast.material"}, lookups::copies({"location<-loc"})});
  c.push_back({{"kvquote.item"}, lookups::copies({"loc", "ucost<-acost", "idesc<-desc"})});
  return c;
}

PickerDef itemPicker(Order order) {
  const int i = static_cast<int>(order);
  PickerDef d = lookups::picker(kMembers[i].name, "Select Materials", "Select Materials", "raw", "rawpop",
                                kMembers[i].tag, "tagnum");
  d.columns = listColumns(order);
  d.labels = lookups::headingsOf(d.columns);
  d.filter = atOpening;
  d.fullScreen = true;
  for (int b = 0; b < 5; ++b) {
    if (b != i) {
      d.buttons.push_back(SortButton{kMembers[b].caption, "", kMembers[b].name});
      continue;
    }
    // the item number's own button orders by number and location
    d.buttons.push_back(SortButton{kMembers[b].caption, order == Order::Material ? "rtag" : kMembers[b].tag, ""});
  }
  d.filterButtons = {
      {"Show MY Location",
       [](const lookups::LookupContext& ctx, const xbase::TableSchema&) { return std::optional(atMyLocation(ctx)); }},
      {"Show ALL Locations",
       [](const lookups::LookupContext&, const xbase::TableSchema&) { return std::optional(active()); }},
  };
  d.rules = lookups::storeRules({at(2, "mat"), at(2, "part"), at(2, "cd"), at(2, "item"), at(3, "mat"),
                                 begins("materialb"), begins("materiale")});
  d.companions = itemCases(order);
  d.hooks = lineFuelAmount();
  d.note = "Right Mouse Click to Edit Exisiting Inventory Record";
  d.recordForm = "raw3";
  // a new item, active at the user's location; the target receives nothing
  d.add = lookups::AddButton{"Add NEW Inventory Item", {}, [](const lookups::AddScope& s) {
                               s.record.replaceText("acode", "Y");
                               s.record.replaceText("loc", runText(s.ctx, "cfinvloc"));
                             }, {}};
  return d;
}

}  // namespace

void addItemPickers(std::vector<PickerDef>& out) {
  for (Order o : {Order::Material, Order::Type, Order::Description, Order::ShelfBin, Order::Supplier})
    out.push_back(itemPicker(o));
}

}  // namespace maintenance
