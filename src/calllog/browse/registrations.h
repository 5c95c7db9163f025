// The log browses' openers for the menu bars: `brszlog` from File > "Browse Callward File"; and
// `brszlog2` filed as the entry form's Browse.
#pragma once

namespace formbase {
class Registry;
}

namespace calllog::browse {

void registerAll(formbase::Registry& registry);

}  // namespace calllog::browse
