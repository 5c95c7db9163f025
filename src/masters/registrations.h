// The master files' Data Entry bars and the Maintenance bar of the duplicate work code removal.
#pragma once
#include "formbase/core/registry.h"

namespace masters { void registerAll(formbase::Registry& registry); }
