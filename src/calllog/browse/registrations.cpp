// The log browses' openers (see registrations.h).
#include "calllog/browse/registrations.h"

#include "calllog/browse/brszlog_browse.h"
#include "calllog/browse/brszlog2_browse.h"
#include "calllog/browse/viewhvtl_window.h"
#include "calllog/forms/zloga_dialog.h"
#include "formbase/core/registry.h"

namespace calllog {

void registerBrowses(formbase::Registry& r) {
  setFilterBrowse(browseFromEntryForm);
  r.add("brszlog", [](const formbase::LaunchContext& c) {
    BrszlogBrowse* form = brszlog(c.form, c.parent);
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
