// The geocoding service's settings, in a configuration file of their own in the program folder
// ("geocoding.conf", readable by its owner only), one `name = value` a line, `#` comments:
//     host = maps.example.com        the service's host, with ":port" where it is not 443
//     key = ...                      the access key, sent with every request and nowhere else
//     cafile = /etc/ssl/certs/...    trusted certificate authorities (PEM); blank: the system's
//     timeout = 20                   seconds a request may take
//     destination = www.example.com  the host the reachability test connects to; blank: the host
// The key is never shown, logged or written anywhere by the program.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace geo {

inline constexpr const char* kGeocodingConfigFile = "geocoding.conf";

struct GeocodingConfig {
  std::string host;
  std::string key;
  std::string caFile;
  std::string destination;  // host with ":port" where it is not 443
  long timeoutSeconds = 20;
  size_t maxAnswerBytes = 1 << 20;  // an answer larger than this is not read
};

// A host name or IPv4 address, or a bracketed IPv6 address, with an optional port: nothing that
// could carry a path, a user or a query into an address made from it.
bool isPlainHost(const std::string& host);

// Reads the file from the program folder (a prefix, empty for the current folder). A file that
// others may read is made owner-only first; one that cannot be made so, a missing file, a host
// that is not a plain host name with an optional port, or a missing key give nothing.
std::optional<GeocodingConfig> loadGeocodingConfig(const std::string& programFolder);

// The same from the file's text (no file checks).
std::optional<GeocodingConfig> parseGeocodingConfig(const std::string& text);

}  // namespace geo
