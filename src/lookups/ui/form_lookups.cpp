// The forms' bridge to the dispatchers (see form_lookups.h).
#include "lookups/ui/form_lookups.h"

#include "calllog/log_numbering.h"
#include "formbase/form_context.h"
#include "formbase/form_user_io.h"
#include "formbase/key_preview.h"
#include "lookups/dispatch.h"
#include "lookups/ui/window_host.h"
#include "xbase/data_session.h"

namespace lookups {

LookupContext formLookupContext(const formbase::LookupRequest& r, PickerHost& host, app_core::UserIo& io) {
  LookupContext ctx;
  ctx.session = r.session;
  ctx.variables = r.variables;
  if (r.context) {
    ctx.dataFolder = r.context->dataFolder;
    ctx.company = r.context->company;
    if (!r.context->curapp.empty()) ctx.curapp = r.context->curapp;
  }
  ctx.popfield1 = &formbase::popfield1();
  ctx.io = &io;
  ctx.host = &host;
  ctx.programs["wonumass"] = [session = r.session, folder = ctx.dataFolder, &io](const std::string&) {
    if (xbase::Cursor* zlog = session ? session->find("zlog") : nullptr) calllog::wonumass(*zlog, folder, io);
  };
  return ctx;
}

void runFormLookup(const formbase::LookupRequest& r) {
  static formbase::FormUserIo io;  // outlives a modeless calendar that copied the context
  WindowHost host(r.form);
  LookupContext ctx = formLookupContext(r, host, io);
  dispatch(r.dispatcher, r.binding, ctx);
}

void installFormLookups() { formbase::setLookupRunner(runFormLookup); }

}  // namespace lookups
