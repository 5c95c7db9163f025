// The shell's own bars and the subsystems' openers, into the one registry of the run.
#include "shell/registrations.h"

#include "data/forms/registrations.h"
#include "formbase/registry.h"
#include "masters/reports/registrations.h"
#include "shell/run_context.h"
#include "shell/sysvar_form.h"

namespace shell {

void registerAll(formbase::Registry& r) {
  r.add("sysvarf", [](const formbase::LaunchContext& c) {
    if (c.raise && c.raise("sysvarf")) return;  // the open one comes to the front
    if (c.show) c.show(new SysVarForm(run()));
  });
}

void registerSubsystems(formbase::Registry& r) {
  registerAll(r);
  data::registerAll(r);
  masters::reports::registerAll(r);
}

}  // namespace shell
