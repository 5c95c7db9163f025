// The lookup runner (see registrations.h).
#include "lookups/ui/registrations.h"

#include <memory>

#include "formbase/core/registry.h"
#include "formbase/form_user_io.h"
#include "lookups/ui/form_lookups.h"

namespace lookups::ui {

void registerAll(formbase::Registry& r) {
  // The messages outlive a modeless calendar that copied the context: they live with the registry.
  auto io = std::make_shared<formbase::FormUserIo>();
  r.setHook<formbase::LookupRunner>([io](const formbase::LookupRequest& request) { runFormLookup(request, *io); });
}

}  // namespace lookups::ui
