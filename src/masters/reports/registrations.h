// The Reports bars of the master file reports.
#pragma once

namespace formbase {
class Registry;
}

namespace masters::reports {
void registerAll(formbase::Registry& r);
}
