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

// Opens the form modally on `alias`'s current record in ctx.session and returns when it has
// closed; the form commits or reverts its own edits.
using RecordForm = std::function<void(LookupContext& ctx, const std::string& alias)>;

// Registers (or replaces) the form of that name.
void setRecordForm(std::string name, RecordForm form);
const RecordForm* findRecordForm(std::string_view name);

// What a record form is opened with: the lookup's folders, settings, session and variables.
formbase::FormContext recordFormContext(const LookupContext& ctx);
// The folder of the record forms' markers: `cfsysdrv` + `cfsysdir` + `cfi`, as a prefix.
std::string markerFolder(const LookupContext& ctx);

}  // namespace lookups
