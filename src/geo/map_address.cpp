/*
 * Turns the two map settings into a web address for one position. Blank settings take their
 * defaults in mapAddressSetting; mapAddress then checks host and pattern before filling the
 * placeholders, and gives an empty text for a pattern left empty.
 */
#include "geo/map_address.h"

#include "geo/geocode_request.h"
#include "geo/geocoding_config.h"

namespace geo {
namespace {

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

void replaceAll(std::string& text, const std::string& name, const std::string& value) {
  // The search resumes behind the inserted value, so a value that itself held the name could not
  // make this loop endless.
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
    text.replace(at, name.size(), value);
}

}  // namespace

MapAddressSetting mapAddressSetting(const std::string& host, const std::string& pattern) {
  MapAddressSetting s{trimmed(host), trimmed(pattern)};
  if (s.host.empty()) s.host = kDefaultMapHost;
  if (s.pattern.empty()) s.pattern = kDefaultMapPattern;
  return s;
}

std::string mapAddress(const MapAddressSetting& setting, double latitude, double longitude, int zoom) {
  if (!isPlainHost(setting.host) || setting.pattern.empty() || setting.pattern[0] != '/') return {};
  std::string path = setting.pattern;
  replaceAll(path, "{latitude}", formatCoordinate(latitude));
  replaceAll(path, "{longitude}", formatCoordinate(longitude));
  replaceAll(path, "{zoom}", std::to_string(zoom));
  return "https://" + setting.host + path;
}

}  // namespace geo
