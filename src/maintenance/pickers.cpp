#include "maintenance/pickers.h"

#include "maintenance/crew_pickers.h"
#include "maintenance/custom_code_half_pickers.h"
#include "maintenance/project_pickers.h"
#include "maintenance/receivables_pickers.h"
#include "maintenance/road_maintenance_dispatcher.h"
#include "maintenance/vendor_pickers.h"
#include "maintenance/work_code_dispatcher.h"

namespace maintenance {

bool registerMaintenancePickers() {
  lookups::addPickerFamily(addProjectPickers);
  lookups::addPickerFamily(addCrewPickers);
  lookups::addPickerFamily(addReceivablesPickers);
  lookups::addPickerFamily(addVendorPickers);
  lookups::addPickerFamily(addCustomCodeHalfPickers);
  // The work code form's and the work-sheet dispatchers, by name (each added once).
  lookups::addDispatcher(poppaytp());
  lookups::addDispatcher(kbrmpop());
  return true;
}

}  // namespace maintenance
