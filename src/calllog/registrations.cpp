// The call log's pickers and programs (see registrations.h).
#include "calllog/registrations.h"

#include "calllog/import_pickers.h"
#include "calllog/log_numbering.h"
#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "xbase/data_session.h"

namespace calllog {

void registerAll(formbase::Registry& r) {
  lookups::putPickers(r, addImportPickers);
  r.put("wonumass", lookups::LookupProgram{[](lookups::LookupContext& ctx, const std::string&) {
          // The log is looked up at each call, so one registered entry serves different forms;
          // without a session, a `zlog` in it or an `io`, the program does nothing.
          xbase::Cursor* zlog = ctx.form.session ? ctx.form.session->find("zlog") : nullptr;
          if (zlog && ctx.io) wonumass(*zlog, ctx.form.dataFolder, *ctx.io);
        }});
}

}  // namespace calllog
