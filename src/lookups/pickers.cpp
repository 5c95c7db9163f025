// The registry of this subsystem's pickers, gathered from the families' definitions.
#include "lookups/picker_def.h"

#include <map>

namespace lookups {
namespace {

std::vector<PickerFamily>& registeredFamilies() {
  static std::vector<PickerFamily> families;
  return families;
}
bool registryRead = false;

}  // namespace

bool registerPickerFamily(PickerFamily add) {
  auto& families = registeredFamilies();
  for (PickerFamily f : families)
    if (f == add) return true;
  if (registryRead) return false;
  families.push_back(add);
  return true;
}

const std::vector<PickerDef>& pickerDefinitions() {
  static const std::vector<PickerDef> all = [] {
    registryRead = true;
    std::vector<PickerDef> v;
    addRoadPickers(v);
    addConstituentPickers(v);
    addWorkCodePickers(v);
    addMasterPickers(v);
    addLogPickers(v);
    addCodeTablePickers(v);
    for (PickerFamily add : registeredFamilies()) add(v);
    return v;
  }();
  return all;
}

const PickerDef* findPicker(std::string_view name) {
  for (const PickerDef& d : pickerDefinitions())
    if (d.name == name) return &d;
  return nullptr;
}

std::string missingTableMessage(std::string_view table) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"rdmast", "Road Master"},   {"zname", "Constituent"},   {"moptab", "Work Code"},
      {"town", "Township"},        {"zdept", "Department"},    {"zprior", "Priority"},
      {"zuser", "User"},           {"zlog", "Callward"},       {"mail", "Mail Routes"},
      {"rdclass", "Road Class"},   {"rdtype", "Road Surface Type"},
  };
  auto it = names.find(table);
  return (it == names.end() ? std::string(table) : it->second) + " File not found";
}

}  // namespace lookups
