// `poppaytp`: the dispatcher of the work code form and of the crew-member master's fields.
#pragma once
#include "lookups/dispatch.h"

namespace maintenance {

const lookups::Dispatcher& poppaytp();

}  // namespace maintenance
