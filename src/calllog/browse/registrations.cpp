// The log browses' openers (see registrations.h).
#include "calllog/browse/registrations.h"

#include "calllog/browse/brszlog_browse.h"
#include "calllog/browse/brszlog2_browse.h"
#include "calllog/browse/viewhvtl_window.h"
#include "calllog/forms/zloga_dialog.h"
#include "formbase/core/registry.h"
#include "platform/widget_user_io.h"

namespace calllog::browse {

void registerAll(formbase::Registry& r) {
  // F1's messages go where the entry form's do; without an io of its own, to the screen, which
  // lives with the registry.
  auto screen = std::make_shared<platform::WidgetUserIo>();
  r.setHook<FilterBrowse>([screen](const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                   const std::function<void(QWidget*)>& show) {
    return browseFromEntryForm(context, state, parent, show, context.io ? *context.io : *screen);
  });
  r.add("brszlog", [](const formbase::LaunchContext& c) {
    BrszlogBrowse* form = brszlog(c.form, c.parent);
    if (!form) return;
    app_core::UserIo* io = c.form.io;
    form->setEditDialog([form, io](xbase::Cursor&) { return runZloga(*form->session(), form->context(), *io, form); });
    form->setF1(viewhvtlKey(c.form.dataFolder, *io));
    if (c.show) form->setShowWindow(c.show);
    if (c.show)
      c.show(form);
    else
      form->show();
  });
}

}  // namespace calllog::browse
