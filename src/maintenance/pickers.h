// The maintenance lookups' pickers join the lookups' one registry here.
#pragma once

namespace maintenance {

// Registers every maintenance picker family; before the run's first lookup. False when too late.
bool registerMaintenancePickers();

}  // namespace maintenance
