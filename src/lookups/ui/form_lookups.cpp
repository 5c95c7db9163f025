// The forms' bridge to the dispatchers (see form_lookups.h).
#include "lookups/ui/form_lookups.h"

#include "formbase/key_preview.h"
#include "lookups/dispatch.h"
#include "lookups/ui/window_host.h"

namespace lookups {

// Builds a lookup's context from a form's request and runs the dispatcher on it. The form's
// context is copied first, so the request's own session and variables replace those in it.
LookupContext formLookupContext(const formbase::LookupRequest& r, PickerHost& host, app_core::UserIo& io) {
  LookupContext ctx;
  if (r.context) ctx.form = *r.context;
  ctx.form.session = r.session;
  ctx.form.variables = r.variables;
  if (ctx.form.curapp.empty()) ctx.form.curapp = "F";
  ctx.popfield1 = &formbase::popfield1();
  ctx.io = &io;
  ctx.host = &host;
  return ctx;
}

void runFormLookup(const formbase::LookupRequest& r, app_core::UserIo& io) {
  // The host lives on this stack frame, so it is gone once dispatch returns.
  WindowHost host(r.form);
  LookupContext ctx = formLookupContext(r, host, io);
  dispatch(r.dispatcher, r.binding, ctx);
}

}  // namespace lookups
