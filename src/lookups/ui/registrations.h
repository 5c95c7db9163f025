// What the lookups' windows file in the run's registry: the lookup runner, the way from the forms'
// pop-up keys to the dispatchers over the picker windows.
#pragma once

namespace formbase {
class Registry;
}

namespace lookups::ui {

void registerAll(formbase::Registry& registry);

}  // namespace lookups::ui
