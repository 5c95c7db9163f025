// The maintenance forms: `raw3`, the item pickers' record form.
#pragma once
#include "formbase/core/registry.h"

namespace maintenance::forms { void registerAll(formbase::Registry& registry); }
