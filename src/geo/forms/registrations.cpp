// The geographic services' openers (see registrations.h).
#include "geo/forms/registrations.h"

#include "formbase/core/registry.h"
#include "geo/forms/getfadd_dialog.h"
#include "geo/forms/getpicsf_dialog.h"

namespace geo {

// Each name is the key of its opener; the lambda passes on the launch's form context and parent,
// and returns once the dialog is closed.
void registerAll(formbase::Registry& r) {
  r.add("getfadd", [](const formbase::LaunchContext& c) { getfadd(c.form, c.parent); });
  r.add("getpicsf", [](const formbase::LaunchContext& c) { getpicsf(c.form, c.parent); });
}

}  // namespace geo
