// The call log's openers (see registrations.h).
#include "calllog/forms/registrations.h"

#include "calllog/forms/chgwonum_dialog.h"
#include "calllog/forms/impzlog_dialog.h"
#include "calllog/forms/arczlog_dialog.h"
#include "calllog/forms/zlog_form.h"
#include "formbase/core/registry.h"

namespace calllog::forms {

void registerAll(formbase::Registry& r) {
  r.add("zlog", [](const formbase::LaunchContext& c) {
    // Without a raise callback, or when it returns false, a new form is built.
    if (c.raise && c.raise("zlog")) return;  // the form is not modal: the open one comes forward
    auto* form = new ZlogForm(c.form, c.parent);
    // Kept by the form because openBrowse() needs it later, to place the browse window.
    form->setShowWindow(c.show);
    if (!form->load()) {
      // The form has not reached c.show yet, so it is deleted here instead of lingering under its
      // parent.
      delete form;
      return;
    }
    if (c.show) c.show(form);
  });
  r.add("impzlog", [](const formbase::LaunchContext& c) { impzlog(c.form, c.parent); });
  r.add("arczlog", [](const formbase::LaunchContext& c) { arczlog(c.form, c.parent); });
  r.add("retzlog", [](const formbase::LaunchContext& c) { retzlog(c.form, c.parent); });
  r.add("chgwonum", [](const formbase::LaunchContext& c) { chgwonum(c.form, c.parent); });
}

}  // namespace calllog::forms
