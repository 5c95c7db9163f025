// The maintenance lookups' pickers and dispatchers join the lookups' one registry here.
#pragma once

namespace maintenance {

// Registers every maintenance picker family and the dispatchers `poppaytp` and `kbrmpop`; before
// the run's first lookup. False when too late.
bool registerMaintenancePickers();

}  // namespace maintenance
