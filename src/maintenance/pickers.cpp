#include "maintenance/pickers.h"

#include "maintenance/crew_pickers.h"
#include "maintenance/custom_code_half_pickers.h"
#include "maintenance/project_pickers.h"
#include "maintenance/receivables_pickers.h"
#include "maintenance/vendor_pickers.h"

namespace maintenance {

bool registerMaintenancePickers() {
  lookups::addPickerFamily(addProjectPickers);
  lookups::addPickerFamily(addCrewPickers);
  lookups::addPickerFamily(addReceivablesPickers);
  lookups::addPickerFamily(addVendorPickers);
  lookups::addPickerFamily(addCustomCodeHalfPickers);
  return true;
}

}  // namespace maintenance
