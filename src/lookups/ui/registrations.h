// The lookup runner: the forms' pop-up keys to the dispatchers over the picker windows.
#pragma once
#include "formbase/core/registry.h"

namespace lookups::ui { void registerAll(formbase::Registry& registry); }
