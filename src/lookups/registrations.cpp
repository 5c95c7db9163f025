// The lookups' own pickers and dispatchers (see registrations.h).
#include "lookups/registrations.h"

#include "lookups/dispatch.h"
#include "lookups/picker_def.h"

namespace lookups {

void registerAll(formbase::Registry& r) {
  for (auto family : {addRoadPickers, addConstituentPickers, addWorkCodePickers, addMasterPickers, addLogPickers,
                      addCodeTablePickers})
    putPickers(r, family);
  putDispatchers(r);
}

}  // namespace lookups
