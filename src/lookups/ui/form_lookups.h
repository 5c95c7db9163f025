// The bridge from the forms' pop-up keys to the dispatchers: a LookupContext that holds the form's
// context (its tables, its variables, the data folder, the owner's name, `curapp`, the run's
// registry), with `popfield1`, the messages and the picker windows over the form.
#pragma once
#include "formbase/core/lookup_request.h"
#include "lookups/lookup_context.h"

namespace lookups {

// The context of one lookup from a form; `host` and `io` are the caller's to keep alive.
LookupContext formLookupContext(const formbase::LookupRequest& request, PickerHost& host, app_core::UserIo& io);
// Runs the request's dispatcher with its binding name over the picker windows; `io` must outlive
// a modeless calendar the lookup leaves open.
void runFormLookup(const formbase::LookupRequest& request, app_core::UserIo& io);

}  // namespace lookups
