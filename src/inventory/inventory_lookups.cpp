#include "inventory/inventory_lookups.h"

#include <mutex>

#include "inventory/district_pickers.h"
#include "inventory/sign_form_dispatcher.h"
#include "inventory/sign_legend_pickers.h"
#include "inventory/sign_pickers.h"
#include "inventory/structure_pickers.h"

namespace inventory {

void registerInventoryLookups() {
  static std::once_flag once;
  std::call_once(once, [] {
    lookups::addPickerFamily(addSignPickers);
    lookups::addPickerFamily(addSignLegendPickers);
    lookups::addPickerFamily(addCulvertPickers);
    lookups::addPickerFamily(addGuardrailPickers);
    lookups::addPickerFamily(addDistrictPickers);
    lookups::addDispatcher(kbrbpop3());
  });
}

}  // namespace inventory
