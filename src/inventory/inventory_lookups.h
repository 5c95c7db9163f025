// Makes the inventory lookups' pickers and `kbrbpop3` known to the lookups' registries, so the
// dispatchers' rows for signs, culverts, bridges and guardrails open them. Called once at start-up (and by tests);
// further calls do nothing.
#pragma once

namespace inventory {

void registerInventoryLookups();

}  // namespace inventory
