/*
 * Builds five picker definitions and appends them to the caller's list. Maintenance codes and
 * locations have functions of their own, because their columns and store rules differ; category,
 * type and source share itemCode, which needs only the names that vary.
 */
#include "maintenance/inventory_code_pickers.h"

#include "lookups/picker_helpers.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::PickerDef;

PickerDef maintenanceCodes() {
  PickerDef d = lookups::picker("getvcode", "Select Maintenance Code", "Select Maintenance Code", "vemtab", "vemtab2",
                                "code", "code");
  d.columns = lookups::columns({{"code", "Code"},
                                {"descript", "Description"},
                                {"costcat", "Cost Category"},
                                {"intcode", "Internal Code"},
                                {"hstcode", "Classification"},
                                {"typecost", "M or O"}});
  d.labels = {"Code", "Description", "Cost Category", "Internal Code", "Classification", "M or O", "Custom"};
  // The list opens by code; this button adds a second order, by internal code.
  d.buttons = {{"Sort List by Internal Code", "intcode", ""}};
  d.rules = lookups::storeRules({at(2, "code"), at(2, "mntcode")});
  return d;
}

PickerDef locations() {
  PickerDef d = lookups::picker("getinvl", "Select Inventory Location", "Select Inventory Location", "rinvloc",
                                "rinvloc", "loc", "loc");
  d.columns = lookups::columns({{"loc", "Location"}, {"cname", ""}});
  d.labels = lookups::headingsOf(d.columns);
  // Accepts three name patterns, so one picker serves variables that spell the location
  // differently.
  d.rules = lookups::storeRules({at(3, "invloc"), at(4, "loc"), at(2, "loc")});
  return d;
}

// `table` and `key` each fill two arguments of the picker, so this fits only a table where one
// name serves for both. The table must also have a `desc` field. The key drives the store rules as
// well: `cat` for getrawc is the key column, the order and the name the rules look for.
PickerDef itemCode(const char* name, const char* caption, const char* heading, const char* table, const char* key,
                   const char* keyHeading) {
  PickerDef d = lookups::picker(name, caption, heading, table, table, key, key);
  d.columns = lookups::columns({{key, keyHeading}, {"desc", "Description"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, key), at(4, key)});
  return d;
}

}  // namespace

void addInventoryCodePickers(std::vector<PickerDef>& out) {
  out.push_back(maintenanceCodes());
  out.push_back(locations());
  out.push_back(
      itemCode("getrawc", "Select Inventory Category", "Inventory Category Table File", "rawcat", "cat", "Category"));
  out.push_back(itemCode("getrawt", "Select Inventory Type", "Inventory Type Table File", "rawtype", "type", "Type"));
  out.push_back(
      itemCode("getraws", "Select Inventory Source", "Inventory Source Table File", "rawsrce", "srce", "Source"));
}

}  // namespace maintenance
