// The reachability test the picture import's geocoding makes before each request: a TCP
// connection to the configured destination (the provider's main web host) within the request's
// time-out. Nothing is sent over it.
#pragma once
#include <string>

#include "geo/geocoding_config.h"

namespace geo {

// "host", "host:port" or "[v6]:port"; port 443 when none is given.
bool isReachable(const std::string& destination, long timeoutSeconds);
inline bool isReachable(const GeocodingConfig& config) { return isReachable(config.destination, config.timeoutSeconds); }

}  // namespace geo
