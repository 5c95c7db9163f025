// The maintenance lookups' pickers, dispatchers and programs (see registrations.h).
#include "maintenance/registrations.h"

#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "maintenance/budget_launcher.h"
#include "maintenance/budget_pickers.h"
#include "maintenance/cost_table_pickers.h"
#include "maintenance/crew_pickers.h"
#include "maintenance/custom_code_half_pickers.h"
#include "maintenance/custom_code_pair_pickers.h"
#include "maintenance/inventory_code_pickers.h"
#include "maintenance/item_form_rules.h"
#include "maintenance/item_pickers.h"
#include "maintenance/numbering.h"
#include "maintenance/payroll_pickers.h"
#include "maintenance/project_pickers.h"
#include "maintenance/receivables_pickers.h"
#include "maintenance/road_maintenance_dispatcher.h"
#include "maintenance/vendor_pickers.h"
#include "maintenance/work_code_dispatcher.h"

namespace maintenance {

// Puts pickers, dispatchers and programs into the one registry the caller passes, the latter two
// under the names that forms use to find them.
void registerAll(formbase::Registry& r) {
  // The loop works because all the family functions share one signature; a new family needs the
  // same one.
  for (auto family : {addProjectPickers, addCrewPickers, addReceivablesPickers, addVendorPickers,
                      addCustomCodeHalfPickers, addCustomCodePairPickers, addPayrollPickers, addBudgetPickers,
                      addCostTablePickers, addItemPickers, addInventoryCodePickers})
    lookups::putPickers(r, family);
  // Taken by value, since the elements of a braced list are constant and could not be moved from.
  for (lookups::Dispatcher d : {kbrmpop(), poppaytp(), raw3pop(), vcodepop()}) {
    // The name is copied out first, because moving `d` in the same call could empty `d.name`
    // before it is read.
    std::string name = d.name;
    r.put(std::move(name), std::move(d));
  }
  using lookups::LookupContext;
  using lookups::LookupProgram;
  // The wait is not passed on, so the default of 5000 milliseconds applies.
  r.put("invnoass", LookupProgram{[](LookupContext& ctx, const std::string& binding) { invnoass(ctx, binding); }});
  // The binding name is ignored because the number has one fixed destination, `project.workord`.
  r.put("wonumasl", LookupProgram{[](LookupContext& ctx, const std::string&) { wonumasl(ctx); }});
  r.put("getbuex2", LookupProgram{[](LookupContext& ctx, const std::string& binding) { getbuex2(ctx, binding); }});
}

}  // namespace maintenance
