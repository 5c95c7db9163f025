// The pickers of one half of a custom code: `getvcat` a category from `buvcat`, `getvcls` a
// classification from `buvcls`. Their store cases compare the binding name in capitals.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addCustomCodeHalfPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
