// The payroll pickers: pay types (`getpaytp`) and the payroll employees by number (`getemppm`) and
// by last name (`getempnm`), with each employee's pay type beside it.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace maintenance {

void addPayrollPickers(std::vector<lookups::PickerDef>& out);

}  // namespace maintenance
