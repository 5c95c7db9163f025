// The bridge from the forms' pop-up keys to the dispatchers: a LookupContext filled from what
// the form hands over (its tables, its variables, the data folder, the owner's name, `curapp`),
// with `popfield1`, the form bases' messages, the picker windows over the form and the number
// program `wonumass`. The program installs it once at start-up; UI tests install it themselves.
#pragma once
#include "formbase/lookup_runner.h"
#include "lookups/lookup_context.h"

namespace lookups {

// The context of one lookup from a form; `host` and `io` are the caller's to keep alive.
LookupContext formLookupContext(const formbase::LookupRequest& request, PickerHost& host, app_core::UserIo& io);
// Runs the request's dispatcher with its binding name over the picker windows.
void runFormLookup(const formbase::LookupRequest& request);
// Makes runFormLookup the form bases' lookup runner.
void installFormLookups();

}  // namespace lookups
