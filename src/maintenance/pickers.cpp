#include "maintenance/pickers.h"

#include "maintenance/crew_pickers.h"
#include "maintenance/project_pickers.h"
#include "maintenance/receivables_pickers.h"

namespace maintenance {

bool registerMaintenancePickers() {
  return lookups::registerPickerFamily(addProjectPickers) && lookups::registerPickerFamily(addCrewPickers) &&
         lookups::registerPickerFamily(addReceivablesPickers);
}

}  // namespace maintenance
