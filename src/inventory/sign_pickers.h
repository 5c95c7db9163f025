// The five sign pickers, twins that differ in their order: `getsignid`, `getsignrd`, `getsignrt`,
// `getsignno`, `getsignmu`. Into a table field they write the sign's internal ID and copy its road
// location into the caller's record; into range variables they store the ID, number or code.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace inventory {

void addSignPickers(std::vector<lookups::PickerDef>& out);

}  // namespace inventory
