// What the inventory lookups file in the run's registry: the sign, legend, culvert, guardrail and
// district pickers, the dispatcher `kbrbpop3` and the number program `signass2`.
#pragma once

namespace formbase {
class Registry;
}

namespace inventory {

void registerAll(formbase::Registry& registry);

}  // namespace inventory
