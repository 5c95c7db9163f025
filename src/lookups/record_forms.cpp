// The registry of the pickers' record forms (see record_forms.h).
#include "lookups/record_forms.h"

#include "app_core/folder_paths.h"
#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "xbase/value.h"

namespace lookups {

// Looks up a record form and builds the marker folder, both from the lookup's form context; a form
// filed with an empty `open` counts as none, so a non-null result can be called at once.
const RecordForm* findRecordForm(const LookupContext& ctx, std::string_view name) {
  const RecordForm* form = ctx.form.registry ? ctx.form.registry->get<RecordForm>(name) : nullptr;
  return form && form->open ? form : nullptr;
}

std::string markerFolder(const LookupContext& ctx) {
  // Trailing blanks go from each part before joining, or they would end up inside the path.
  const std::string folder = xbase::rtrim(ctx.form.settingText("cfsysdrv")) + xbase::rtrim(ctx.form.settingText("cfsysdir")) +
                             xbase::rtrim(ctx.form.settingText("cfi"));
  return app_core::folderPrefix(folder);
}

}  // namespace lookups
