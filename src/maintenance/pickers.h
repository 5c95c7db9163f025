// The maintenance lookups' pickers and dispatchers join the lookups' one registry here.
#pragma once

namespace maintenance {

// Registers every maintenance picker family and the dispatchers `kbrmpop`, `poppaytp`,
// `raw3pop` and `vcodepop`; before the run's first lookup. A second call adds nothing.
bool registerMaintenancePickers();

}  // namespace maintenance
