// `kbrbpop3`, the pop-up dispatcher of the sign module's record forms, as an ordered case table:
// the exact binding names first, then the keywords at their positions.
#pragma once
#include "lookups/dispatch.h"

namespace lookups {
struct LookupContext;
}

namespace inventory {

lookups::Dispatcher kbrbpop3();

}  // namespace inventory
