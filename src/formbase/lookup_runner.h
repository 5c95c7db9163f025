// The way from a form's pop-up key to the dispatchers: the bases name a dispatcher and hand over
// a LookupRequest; the lookups install the runner that carries it out. The bases sit below the
// lookups, so the runner is installed at start-up (and by tests), never by static registration.
#pragma once
#include "formbase/core/lookup_request.h"

namespace formbase {

// Empty: no runner (the keys then say "Popup selection is not available for this field").
void setLookupRunner(LookupRunner runner);
void runLookup(const LookupRequest& request);

}  // namespace formbase
