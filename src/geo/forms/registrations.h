// The geographic services' bars of the Maintenance pad: the picture import and the batch
// geocoding of the log.
#pragma once

namespace formbase {
class Registry;
}

namespace geo {

void registerAll(formbase::Registry& registry);

}  // namespace geo
