// The vendor pickers over the active vendors of `name`: `getvend` by number writing the number,
// `getname` by company name and its twin `getnamep` by previous name, both writing the company name.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addVendorPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
