// The Reports bars of the master file reports.
#pragma once
#include "formbase/core/registry.h"

namespace masters::reports { void registerAll(formbase::Registry& registry); }
