#include "calllog/forms/registrations.h"

#include "calllog/forms/zlog_form.h"
#include "formbase/registry.h"

namespace calllog {

void registerAll(formbase::Registry& r) {
  r.add("zlog", [](const formbase::LaunchContext& c) {
    if (c.raise && c.raise("zlog")) return;  // the form is not modal: the open one comes forward
    auto* form = new ZlogForm(c.form, *c.io, c.parent);
    if (!form->load()) {
      delete form;
      return;
    }
    if (c.show) c.show(form);
  });
}

}  // namespace calllog
