/*
 * Hands the maintenance picker families and dispatchers to the lookups' registry. A family goes in
 * as the function that appends its definitions, a dispatcher as a finished object. `registerAll`
 * in registrations.cpp lists the same families and dispatchers for the form registry, so an
 * addition or removal belongs in both places.
 */
#include "maintenance/pickers.h"

#include "maintenance/budget_pickers.h"
#include "maintenance/cost_table_pickers.h"
#include "maintenance/crew_pickers.h"
#include "maintenance/custom_code_half_pickers.h"
#include "maintenance/custom_code_pair_pickers.h"
#include "maintenance/inventory_code_pickers.h"
#include "maintenance/item_form_rules.h"
#include "maintenance/item_pickers.h"
#include "maintenance/payroll_pickers.h"
#include "maintenance/road_maintenance_dispatcher.h"
#include "maintenance/work_code_dispatcher.h"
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
  lookups::addPickerFamily(addCustomCodePairPickers);
  lookups::addPickerFamily(addPayrollPickers);
  lookups::addPickerFamily(addBudgetPickers);
  lookups::addPickerFamily(addCostTablePickers);
  lookups::addPickerFamily(addItemPickers);
  lookups::addPickerFamily(addInventoryCodePickers);
  lookups::addDispatcher(kbrmpop());
  lookups::addDispatcher(poppaytp());
  lookups::addDispatcher(raw3pop());
  lookups::addDispatcher(vcodepop());
  // The result is true on every normal return and tells nothing about whether anything new was
  // added.
  return true;
}

}  // namespace maintenance
