// The Reports bars of the log reports, into the registry of the run.
#pragma once

namespace formbase {
class Registry;
}

namespace reports {
// "selzlog", "selzlog2" and "selworkf" (Reports > "Callward Reports", "Callward Labels", "Work
// Order Status Reports"), and the log report selection for the log form's "Print Reports".
void registerAll(formbase::Registry& r);
}  // namespace reports
