// The log browses: `brszlog` (File > "Browse Callward File") and `brszlog2`, the entry form's Browse.
#pragma once
#include "formbase/core/registry.h"

namespace calllog::browse { void registerAll(formbase::Registry& registry); }
