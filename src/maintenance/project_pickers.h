// The project (work order) pickers `getwork` and `getwork2` and the project code twins
// `getrm3cd` and `getrm3c2`, as definitions on the one picker class.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addProjectPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
