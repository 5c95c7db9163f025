#include "maintenance/pickers.h"

#include "maintenance/crew_pickers.h"
#include "maintenance/project_pickers.h"
#include "maintenance/receivables_pickers.h"

namespace maintenance {

bool registerMaintenancePickers() {
  lookups::addPickerFamily(addProjectPickers);
  lookups::addPickerFamily(addCrewPickers);
  lookups::addPickerFamily(addReceivablesPickers);
  return true;
}

}  // namespace maintenance
