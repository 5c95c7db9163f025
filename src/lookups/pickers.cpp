// Finding a picker by name in the run's registry, and the lookup tables' names for the message
// when one is missing.
#include "lookups/picker_def.h"

#include <map>

#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"

namespace lookups {

// Files picker definitions in the run's registry and reads them back by name, and words the
// message for a table that is missing. putPickers has a family function fill a vector, then files
// each definition under its own name; findPicker sees only what was filed so, and gives null when
// the form has no registry. missingTableMessage stands apart and uses no registry.
const PickerDef* findPicker(const LookupContext& ctx, std::string_view name) {
  return ctx.form.registry ? ctx.form.registry->get<PickerDef>(name) : nullptr;
}

void putPickers(formbase::Registry& registry, void (*family)(std::vector<PickerDef>&)) {
  std::vector<PickerDef> defs;
  family(defs);
  for (PickerDef& d : defs) {
    // The key is copied out first, since the next line gives the whole definition away, its name
    // included.
    std::string name = d.name;
    registry.put(std::move(name), std::move(d));
  }
}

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
  // Case counts: "town" gives "Township File not found", while a table not listed, say "abc",
  // gives "abc File not found".
  auto it = names.find(table);
  return (it == names.end() ? std::string(table) : it->second) + " File not found";
}

}  // namespace lookups
