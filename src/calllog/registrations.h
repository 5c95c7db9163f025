// The call log's programs: the import's pickers `getzlog1`/`getzlog2` and `wonumass`.
#pragma once
#include "formbase/core/registry.h"

namespace calllog { void registerAll(formbase::Registry& registry); }
