// The custom code pair pickers: `getbucds` by category and `getbucd2` by classification, each
// filling the half it is opened for and its partner.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addCustomCodePairPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
