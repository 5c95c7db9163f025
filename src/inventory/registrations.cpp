// The inventory lookups' pickers, dispatcher and program (see registrations.h).
#include "inventory/registrations.h"

#include "formbase/core/registry.h"
#include "inventory/district_pickers.h"
#include "inventory/inventory_numbering.h"
#include "inventory/sign_form_dispatcher.h"
#include "inventory/sign_legend_pickers.h"
#include "inventory/sign_pickers.h"
#include "inventory/structure_pickers.h"
#include "lookups/lookup_context.h"

namespace inventory {

void registerAll(formbase::Registry& r) {
  // The braced list compiles only while all the functions have the same type, so a new family must
  // also take the vector of picker definitions and return nothing.
  for (auto family : {addSignPickers, addSignLegendPickers, addCulvertPickers, addGuardrailPickers, addDistrictPickers})
    lookups::putPickers(r, family);
  r.put("kbrbpop3", kbrbpop3());
  // The key must match the program name that `kbrbpop3` gives for "sign2.sign_no". The result of
  // `signass2` is dropped.
  r.put("signass2", lookups::LookupProgram{[](lookups::LookupContext& ctx, const std::string&) { signass2(ctx); }});
}

}  // namespace inventory
