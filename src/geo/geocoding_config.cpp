/*
 * Reads the geocoding settings and gives back either a complete configuration or nothing.
 * loadGeocodingConfig() checks the file and its permissions and passes the text to
 * parseGeocodingConfig(), which takes the lines apart and has both hosts checked by isPlainHost().
 * The caller is not told which check failed.
 */
#include "geo/geocoding_config.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "data/catalogue.h"

namespace geo {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool isPlainHost(const std::string& host) {
  size_t i = 0;
  if (!host.empty() && host[0] == '[') {
    i = host.find(']');
    if (i == std::string::npos || i == 1) return false;
    for (size_t k = 1; k < i; ++k)
      if (!std::isxdigit(static_cast<unsigned char>(host[k])) && host[k] != ':' && host[k] != '.') return false;
    ++i;
  } else {
    while (i < host.size() && (std::isalnum(static_cast<unsigned char>(host[i])) || host[i] == '.' || host[i] == '-')) ++i;
    if (i == 0) return false;
  }
  if (i == host.size()) return true;
  // The colon and the digits together take at most 6 characters: ":65535" passes, ":123456" does
  // not.
  if (host[i] != ':' || i + 1 == host.size() || host.size() - i > 6) return false;
  for (size_t k = i + 1; k < host.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(host[k]))) return false;
  return true;
}

std::optional<GeocodingConfig> parseGeocodingConfig(const std::string& text) {
  GeocodingConfig c;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first equals sign splits the line, so a value may contain more of them.
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (name == "host") c.host = value;
    else if (name == "key") c.key = value;
    else if (name == "cafile") c.caFile = value;
    else if (name == "destination") c.destination = value;
    else if (name == "timeout") {
      // stol() throws on text without a number and the earlier value stays; 0 or a negative number
      // goes back to 20.
      try {
        c.timeoutSeconds = std::stol(value);
      } catch (...) {
      }
      if (c.timeoutSeconds < 1) c.timeoutSeconds = 20;
    }
  }
  // Filled in after the loop, because the destination line may stand before the host line.
  if (c.destination.empty()) c.destination = c.host;
  if (!isPlainHost(c.host) || !isPlainHost(c.destination) || c.key.empty()) return std::nullopt;
  return c;
}

std::optional<GeocodingConfig> loadGeocodingConfig(const std::string& programFolder) {
  std::string path = data::joinPath(programFolder, kGeocodingConfigFile);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Mode 0644 becomes 0600; when the change fails, the file is not read.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.c_str(), st.st_mode & S_IRWXU) != 0) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return parseGeocodingConfig(text.str());
}

}  // namespace geo
