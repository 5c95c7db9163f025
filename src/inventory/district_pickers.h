// The address-district pickers: school district, voting precinct, fire district, utility,
// subdivision, mail route and EMS district. The family's address forms open them with their own
// binding names; each stores the chosen entry into a variable its name begins with a keyword for,
// or writes it into the named field. The mail route also carries its city, state, zip and
// township into the address record.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace inventory {

void addDistrictPickers(std::vector<lookups::PickerDef>& out);

}  // namespace inventory
