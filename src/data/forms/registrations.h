// The System pad's data-file bars: index rebuild, system update, spreadsheet export, table listing.
#pragma once
#include "formbase/core/registry.h"

namespace data { void registerAll(formbase::Registry& registry); }
