// What the maintenance and accounting lookups file in the run's registry: their picker families,
// the dispatchers `kbrmpop`, `poppaytp`, `raw3pop` and `vcodepop`, the number programs `invnoass`
// and `wonumasl` and the launcher `getbuex2`.
#pragma once

namespace formbase {
class Registry;
}

namespace maintenance {

void registerAll(formbase::Registry& registry);

}  // namespace maintenance
