// The Reports bars of the log reports, into the registry of the run.
#pragma once

namespace formbase {
class Registry;
}

namespace reports {
// "selzlog" (Reports > "Callward Reports").
void registerAll(formbase::Registry& r);
}  // namespace reports
