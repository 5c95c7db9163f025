// The sign module's legend and code pickers and lookups: `getsleg` (by MUTCD code) and its twin
// `getslegd` (by description), which write a code and fill the sign's legend defaults; the
// lookups `getsleg2`, `getsleg3` and `getsleg4`, which fill a sign's descriptions from its codes
// without a list; the seven inverted code-list pickers (`getstype`, `getsmatt`, `getcolor`,
// `getmntre`, `getsuptp`, `getmanuf`, `getsclas`); and `getmaint`, the maintenance records of the
// caller's sign.
#pragma once
#include <vector>

#include "lookups/picker_def.h"

namespace lookups {
struct LookupContext;
}

namespace inventory {

void addSignLegendPickers(std::vector<lookups::PickerDef>& out);

// Each works on the current record of `sign2` in ctx.form.session, opening the legend table `sleg`
// under an alias of its own and closing it again; a blank code, a missing legend table or a code
// it lacks changes nothing. True when a legend record was found.
bool getsleg2(lookups::LookupContext& ctx);  // `legend`: the legend defaults
bool getsleg3(lookups::LookupContext& ctx);  // `mutcd2`: `desc2`
bool getsleg4(lookups::LookupContext& ctx);  // `mutcd3`: `desc3`

}  // namespace inventory
