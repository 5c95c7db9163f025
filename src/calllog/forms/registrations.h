// The call log's openers: the entry form `zlog`, the import, archive, retrieval and work-order change.
#pragma once
#include "formbase/core/registry.h"

namespace calllog::forms { void registerAll(formbase::Registry& registry); }
