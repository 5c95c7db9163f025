// The budget account pickers: `getbuex2`, `getbuex3` and `getbuex4` list every account of the
// accounting folder's table, which their launcher names; `getbuexp`, `getexp2` and `getexp3` the
// active accounts of the data folder's. Each family's three orders are twins of one another.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addBudgetPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
