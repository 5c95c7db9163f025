// What the lookups file in the run's registry: their own picker families (roads, constituents,
// work codes, the master and code tables, the log) and the dispatchers of the log, master and
// report forms.
#pragma once

namespace formbase {
class Registry;
}

namespace lookups {

void registerAll(formbase::Registry& registry);

}  // namespace lookups
