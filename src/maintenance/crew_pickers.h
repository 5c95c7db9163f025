// The crew-member pickers `getemp`, `getemp2o` and `getemp2n` (three sort twins over `hvtfmast`)
// and the crew picker `getcrew`, as definitions on the one picker class.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addCrewPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
