// The log browses' openers for the menu bars: `brszlog` from File > "Browse Callward File"; and
// `brszlog2` installed as the entry form's Browse.
#pragma once

namespace formbase {
class Registry;
}

namespace calllog {

void registerBrowses(formbase::Registry& r);

}  // namespace calllog
