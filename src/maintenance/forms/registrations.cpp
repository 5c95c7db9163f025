// The maintenance forms' record form (see registrations.h).
#include "maintenance/forms/registrations.h"

#include <QApplication>

#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "lookups/record_forms.h"
#include "maintenance/forms/raw3_dialog.h"

namespace maintenance::forms {

// The form's parent is the modal window active at that moment, normally the picker that asked for
// it, or none. The second argument and runRaw3's result are not used.
void registerAll(formbase::Registry& r) {
  r.put("raw3", lookups::RecordForm{[](lookups::LookupContext& ctx, const std::string&) {
          runRaw3(ctx.form, lookups::markerFolder(ctx), QApplication::activeModalWidget());
        }});
}

}  // namespace maintenance::forms
