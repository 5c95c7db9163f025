// The forms' bridge to the dispatchers (see form_lookups.h).
#include "lookups/ui/form_lookups.h"

#include "calllog/log_numbering.h"
#include "formbase/core/form_context.h"
#include "formbase/form_user_io.h"
#include "formbase/key_preview.h"
#include "inventory/ui/signa_dialog.h"
#include "inventory/inventory_lookups.h"
#include "inventory/sign_form_dispatcher.h"
#include "lookups/dispatch.h"
#include "lookups/ui/window_host.h"
#include "maintenance/budget_launcher.h"
#include "maintenance/forms/raw3_dialog.h"
#include "maintenance/numbering.h"
#include "maintenance/pickers.h"
#include "xbase/data_session.h"

namespace lookups {

LookupContext formLookupContext(const formbase::LookupRequest& r, PickerHost& host, app_core::UserIo& io) {
  LookupContext ctx;
  ctx.session = r.session;
  ctx.variables = r.variables;
  if (r.context) {
    ctx.dataFolder = r.context->dataFolder;
    ctx.company = r.context->company;
    ctx.programFolder = r.context->programFolder;
    ctx.setting = r.context->setting;
    if (!r.context->curapp.empty()) ctx.curapp = r.context->curapp;
  }
  ctx.popfield1 = &formbase::popfield1();
  ctx.io = &io;
  ctx.host = &host;
  ctx.programs["wonumass"] = [session = r.session, folder = ctx.dataFolder, &io](const std::string&) {
    if (xbase::Cursor* zlog = session ? session->find("zlog") : nullptr) calllog::wonumass(*zlog, folder, io);
  };
  inventory::addInventoryPrograms(ctx);
  maintenance::addNumberPrograms(ctx);
  maintenance::addLauncherPrograms(ctx);
  return ctx;
}

void runFormLookup(const formbase::LookupRequest& r) {
  static formbase::FormUserIo io;  // outlives a modeless calendar that copied the context
  WindowHost host(r.form);
  LookupContext ctx = formLookupContext(r, host, io);
  dispatch(r.dispatcher, r.binding, ctx);
}

void installFormLookups() {
  // The family's pickers and dispatchers join the lookups before the first pop-up key.
  inventory::registerInventoryLookups();
  inventory::registerSignForm();
  maintenance::registerMaintenancePickers();
  maintenance::registerItemForm();
  formbase::setLookupRunner(runFormLookup);
}

}  // namespace lookups
