// The reverse-geocoding request: one HTTPS GET on /maps/api/geocode/xml whose query is exactly
// `latlng` and `key`, with the certificate verified, a time-out and a cap on the answer's size.
#pragma once
#include <optional>
#include <string>

#include "geo/geocoding_config.h"

namespace app_core {
class UserIo;
}

namespace geo {

// A coordinate as the request writes it: fixed point, six decimals, a point whatever the locale
// (41.5 -> "41.500000", -83.1234567 -> "-83.123457").
std::string formatCoordinate(double degrees);

// The request's path and query for a position (the key percent-encoded where it needs to be).
std::string requestTarget(double latitude, double longitude, const std::string& key);

// Sends the request and returns the answer's body; nothing when the service cannot be reached,
// the certificate is not trusted, the time runs out or the answer is larger than the cap. While it waits, `io` keeps
// the screen drawn (none: nothing is drawn).
std::optional<std::string> fetchReverseGeocode(const GeocodingConfig& config, double latitude, double longitude,
                                               app_core::UserIo* io = nullptr);

}  // namespace geo
