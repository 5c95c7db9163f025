// The inventory forms' record form (see registrations.h).
#include "inventory/ui/registrations.h"

#include "formbase/core/registry.h"
#include "inventory/ui/signa_dialog.h"
#include "lookups/record_forms.h"

namespace inventory::ui {

void registerAll(formbase::Registry& r) { r.put("signa", lookups::RecordForm{adsign}); }

}  // namespace inventory::ui
