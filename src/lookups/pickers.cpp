// The registry of this subsystem's pickers, gathered from the families' definitions.
#include "lookups/picker_def.h"

#include <deque>
#include <map>

namespace lookups {
const std::vector<PickerDef>& pickerDefinitions() {
  static const std::vector<PickerDef> all = [] {
    std::vector<PickerDef> v;
    addRoadPickers(v);
    addConstituentPickers(v);
    addWorkCodePickers(v);
    addMasterPickers(v);
    addLogPickers(v);
    addCodeTablePickers(v);
    return v;
  }();
  return all;
}

namespace {
// A deque, so the pointers findPicker hands out stay valid as families are added.
std::deque<PickerDef>& addedPickers() {
  static std::deque<PickerDef> added;
  return added;
}
}  // namespace

const PickerDef* findPicker(std::string_view name) {
  for (const PickerDef& d : pickerDefinitions())
    if (d.name == name) return &d;
  for (const PickerDef& d : addedPickers())
    if (d.name == name) return &d;
  return nullptr;
}

void addPickerFamily(void (*add)(std::vector<PickerDef>&)) {
  std::vector<PickerDef> family;
  add(family);
  for (PickerDef& d : family)
    if (!findPicker(d.name)) addedPickers().push_back(std::move(d));
}

void resetAddedPickers() { addedPickers().clear(); }

std::string missingTableMessage(std::string_view table) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"rdmast", "Road Master"},   {"zname", "Constituent"},   {"moptab", "Work Code"},
      {"town", "Township"},        {"zdept", "Department"},    {"zprior", "Priority"},
      {"zuser", "User"},           {"zlog", "Callward"},       {"mail", "Mail Routes"},
      {"rdclass", "Road Class"},   {"rdtype", "Road Surface Type"}, {"sign", "Sign"},
      {"culvert", "Culvert/Bridge"}, {"guard", "Guardrail"},
      // the family's maintenance and accounting tables
      {"raw", "KZP Master"},       {"mtable", "Cost Table"},  {"vehicle", "Vehicle Master"},
      {"paytab", "Pay Type"},      {"paymastv", "Payroll Employee"}, {"buexp", "Expenditure Master"},
      {"bucds", "Custom Code"},    {"buvcat", "Custom Code Category"}, {"buvcls", "Custom Code Classification"},
      {"vemtab", "Vehicle Maintenance Code"}, {"rinvloc", "Inventory Locations"}, {"rawcat", "Inventory Category"},
      {"rawtype", "Inventory Type"}, {"rawsrce", "Inventory Source"}, {"name", "Vendor"},
  };
  auto it = names.find(table);
  return (it == names.end() ? std::string(table) : it->second) + " File not found";
}

}  // namespace lookups
