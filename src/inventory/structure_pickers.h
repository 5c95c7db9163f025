// The culvert, bridge and guardrail pickers: three twins each (number, road name, route order)
// that hand a structure number back and copy the structure's road location into the log, the
// work-sheet lines, time entries and headers, and the projects.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace inventory {

void addCulvertPickers(std::vector<lookups::PickerDef>& out);  // culverts and bridges
void addGuardrailPickers(std::vector<lookups::PickerDef>& out);

}  // namespace inventory
