// The log browses' openers (see registrations.h).
#include "calllog/browse/registrations.h"

#include "calllog/browse/brszlog.h"
#include "calllog/browse/worksheet_windows.h"
#include "calllog/forms/zloga.h"
#include "formbase/registry.h"

namespace calllog {

void registerBrowses(formbase::Registry& r) {
  r.add("brszlog", [](const formbase::LaunchContext& c) {
    BrszlogForm* form = brszlog(c.form, c.parent);
    if (!form) return;
    app_core::UserIo* io = c.io;
    form->setEditDialog([form, io](xbase::Cursor&) { return runZloga(*form->session(), form->context(), *io, form); });
    form->setF1(viewhvtlKey(c.form.dataFolder, *io));
    if (c.show) form->setShowWindow(c.show);
    if (c.show)
      c.show(form);
    else
      form->show();
  });
}

}  // namespace calllog
