// The lookups' own picker families and the dispatchers of the log, master and report forms.
#pragma once
#include "formbase/core/registry.h"

namespace lookups { void registerAll(formbase::Registry& registry); }
