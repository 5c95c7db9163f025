// The receivables account pickers: `gettwpr` by identifier and its twin `gettwpr2` by company
// name, both writing the identifier, and `gettwprn`, which writes the company name.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addReceivablesPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
