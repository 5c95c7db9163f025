// The shell's own bars and the subsystems' openers, into the one registry of the run.
#include "shell/registrations.h"

#include "calllog/browse/registrations.h"
#include "calllog/forms/registrations.h"
#include "calllog/registrations.h"
#include "data/forms/registrations.h"
#include "formbase/core/registry.h"
#include "geo/forms/registrations.h"
#include "inventory/registrations.h"
#include "inventory/ui/registrations.h"
#include "lookups/registrations.h"
#include "lookups/ui/registrations.h"
#include "maintenance/forms/registrations.h"
#include "maintenance/registrations.h"
#include "masters/registrations.h"
#include "masters/reports/registrations.h"
#include "reports/forms/registrations.h"
#include "shell/run_context.h"
#include "shell/sysvarf_form.h"

namespace shell {

void registerAll(formbase::Registry& r) {
  r.add("sysvarf", [](const formbase::LaunchContext& c) {
    if (c.raise && c.raise("sysvarf")) return;  // the open one comes to the front
    if (c.show) c.show(new SysvarfForm(run(), c.form.registry));
  });
}

void registerSubsystems(formbase::Registry& r) {
  registerAll(r);
  data::registerAll(r);
  geo::registerAll(r);
  calllog::registerAll(r);
  calllog::forms::registerAll(r);
  calllog::browse::registerAll(r);
  masters::registerAll(r);
  masters::reports::registerAll(r);
  reports::registerAll(r);
  // The lookups: their own pickers and dispatchers first, a name already filed keeping its first.
  lookups::registerAll(r);
  lookups::ui::registerAll(r);
  inventory::registerAll(r);
  inventory::ui::registerAll(r);
  maintenance::registerAll(r);
  maintenance::forms::registerAll(r);
}

}  // namespace shell
