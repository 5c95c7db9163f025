// The web map's address for a position: "https://" + a host + a pattern in which {latitude},
// {longitude} and {zoom} are replaced, the coordinates with six decimals and a point whatever
// the locale. Both come from settings (`cfmaphost`, `cfmappattern`); blank ones take the
// defaults below. The map needs no key, and none is ever put into the address.
#pragma once
#include <string>

namespace geo {

inline constexpr const char* kMapHostSetting = "cfmaphost";
inline constexpr const char* kMapPatternSetting = "cfmappattern";
inline constexpr const char* kDefaultMapHost = "www.google.com";
inline constexpr const char* kDefaultMapPattern = "/maps/@?api=1&map_action=map&center={latitude},{longitude}&zoom={zoom}";

struct MapAddressSetting {
  std::string host;     // host with ":port" where it is not 443
  std::string pattern;  // path and query, from "/"
};

// The settings' values trimmed, blanks replaced by the defaults.
MapAddressSetting mapAddressSetting(const std::string& host, const std::string& pattern);

// Empty when the host is no plain host name or the pattern does not begin with "/".
std::string mapAddress(const MapAddressSetting& setting, double latitude, double longitude, int zoom);

}  // namespace geo
