// The log reports' bars (`selzlog`, `selzlog2`, `selworkf`) and the log form's "Print Reports".
#pragma once
#include "formbase/core/registry.h"

namespace reports { void registerAll(formbase::Registry& registry); }
