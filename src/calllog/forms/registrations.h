// The call log's openers: the Data Entry bar "Callward File" opens the log entry form `zlog`;
// the Maintenance pad's import, archive, retrieval and work-order change.
#pragma once

namespace formbase {
class Registry;
}

namespace calllog::forms {

void registerAll(formbase::Registry& registry);

}  // namespace calllog::forms
