// The inventory item pickers: the active items of the parts master in five orders (`getmatgp` by
// item number, `getmattp` by type, `getmatds` by description, `getmatsb` by shelf/bin,
// `getmatsp` by supplier), twins of one another, limited to the user's location `cfinvloc` at
// opening; the item number goes to the binding name, its location, cost and description to the
// target's companion fields.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addItemPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
