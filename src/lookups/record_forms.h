// The record forms that pickers open (`signa` for signs, `raw3` for inventory items): the add
// button and the edit click run one by name on the picker alias's current record, which then
// stands among the caller's tables under that alias. The forms are widgets, so their library
// registers them at start-up (tests register stand-ins); a name not registered opens nothing.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "formbase/core/form_context.h"

namespace lookups {

struct LookupContext;

// `open` shows the form modally on `alias`'s current record in ctx.form.session and returns when
// it has closed; the form commits or reverts its own edits. Filed in the registry by name.
struct RecordForm {
  std::function<void(LookupContext& ctx, const std::string& alias)> open;
};

// The form of that name in the lookup's registry; null when there is none.
const RecordForm* findRecordForm(const LookupContext& ctx, std::string_view name);
// The folder of the record forms' markers: `cfsysdrv` + `cfsysdir` + `cfi`, as a prefix.
std::string markerFolder(const LookupContext& ctx);

}  // namespace lookups
