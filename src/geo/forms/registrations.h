// The geographic services' bars of the Maintenance pad: the picture import and the batch geocoding.
#pragma once
#include "formbase/core/registry.h"

namespace geo { void registerAll(formbase::Registry& registry); }
