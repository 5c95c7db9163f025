// The cost table pickers: the active materials (`getmat` and its twins `getmat2`, `getmat3`), the
// active equipment (`geteqp`), every row (`getmtab`), and the vehicle inventory (`getveh`); the
// code goes to the binding name, its cost to the target's cost fields or to `newcost`/`newcpm`.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addCostTablePickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
