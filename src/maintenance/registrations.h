// The maintenance and accounting pickers, dispatchers, number programs and the launcher `getbuex2`.
#pragma once
#include "formbase/core/registry.h"

namespace maintenance { void registerAll(formbase::Registry& registry); }
