// What the maintenance forms file in the run's registry: `raw3`, the record form the item
// pickers' add button and edit click open.
#pragma once

namespace formbase {
class Registry;
}

namespace maintenance::forms {

void registerAll(formbase::Registry& registry);

}  // namespace maintenance::forms
