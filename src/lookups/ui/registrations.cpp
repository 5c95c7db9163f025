// The lookup runner (see registrations.h).
#include "lookups/ui/registrations.h"

#include <memory>

#include "formbase/core/registry.h"
#include "formbase/form_io.h"
#include "lookups/ui/form_lookups.h"

namespace lookups::ui {

void registerAll(formbase::Registry& r) {
  // The lookup speaks where its form does: the form's io outlives a modeless calendar that copied
  // the context; a form without one speaks through the screen, which lives with the registry.
  auto screen = std::make_shared<platform::WidgetUserIo>();
  r.setHook<formbase::LookupRunner>([screen](const formbase::LookupRequest& request) {
    app_core::UserIo* io = request.context && request.context->io ? request.context->io : formbase::formIoOf(request.form);
    runFormLookup(request, io ? *io : *screen);
  });
}

}  // namespace lookups::ui
