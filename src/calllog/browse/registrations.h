// The log browses' openers for the menu bars: `brszlog` from File > "Browse Callward File".
#pragma once

namespace formbase {
class Registry;
}

namespace calllog {

void registerBrowses(formbase::Registry& r);

}  // namespace calllog
