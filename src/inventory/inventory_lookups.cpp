#include "inventory/inventory_lookups.h"

#include "inventory/district_pickers.h"
#include "inventory/sign_form_dispatcher.h"
#include "inventory/sign_legend_pickers.h"
#include "inventory/sign_pickers.h"
#include "inventory/structure_pickers.h"

namespace inventory {

// A name already known keeps its first definition, so a second call adds nothing.
void registerInventoryLookups() {
  lookups::addPickerFamily(addSignPickers);
  lookups::addPickerFamily(addSignLegendPickers);
  lookups::addPickerFamily(addCulvertPickers);
  lookups::addPickerFamily(addGuardrailPickers);
  lookups::addPickerFamily(addDistrictPickers);
  lookups::addDispatcher(kbrbpop3());
}

}  // namespace inventory
