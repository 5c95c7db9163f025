// Makes the inventory lookups' pickers known to the lookups' registry, so the dispatchers' rows
// for signs, culverts, bridges and guardrails open them. Called once at start-up (and by tests);
// further calls do nothing.
#pragma once

namespace inventory {

void registerInventoryLookups();

}  // namespace inventory
