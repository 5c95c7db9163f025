// What the inventory forms file in the run's registry: the sign pickers' record form `signa`.
#pragma once

namespace formbase {
class Registry;
}

namespace inventory::ui {

void registerAll(formbase::Registry& registry);

}  // namespace inventory::ui
