// What the call log's programs file in the run's registry: the import's pickers `getzlog1` and
// `getzlog2`, and the work-order number program `wonumass` the log form's dispatcher runs.
#pragma once

namespace formbase {
class Registry;
}

namespace calllog {

void registerAll(formbase::Registry& registry);

}  // namespace calllog
