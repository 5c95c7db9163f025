// The inventory lookups: the sign, legend, culvert, guardrail and district pickers, `kbrbpop3`, `signass2`.
#pragma once
#include "formbase/core/registry.h"

namespace inventory { void registerAll(formbase::Registry& registry); }
