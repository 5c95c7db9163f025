// The inventory code pickers: maintenance codes (`getvcode`), inventory locations (`getinvl`), and
// an item's category, type and source (`getrawc`, `getrawt`, `getraws`); every record listed.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addInventoryCodePickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
