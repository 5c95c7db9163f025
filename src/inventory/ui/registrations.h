// The inventory forms: the sign pickers' record form `signa`.
#pragma once
#include "formbase/core/registry.h"

namespace inventory::ui { void registerAll(formbase::Registry& registry); }
