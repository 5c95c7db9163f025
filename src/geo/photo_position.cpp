#include "geo/photo_position.h"

#include <cmath>
#include <sstream>

namespace geo {
namespace {

double roundTo(double v, int places) {
  double scale = std::pow(10.0, places);
  return std::round(v * scale) / scale;
}

// "YYYY:MM:DD hh:mm:ss": characters 1-4, 6-7 and 9-10; a date that does not exist is no date.
std::optional<xbase::Date> tagDate(const std::string& text) {
  if (text.size() < 10) return std::nullopt;
  auto number = [&](size_t at, size_t n) -> int {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  int y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  xbase::Date date = xbase::Date::fromYmd(y, m, d);
  int yy, mm, dd;
  date.toYmd(yy, mm, dd);
  if (yy != y || mm != m || dd != d) return std::nullopt;  // 02/30 and the like
  return date;
}

}  // namespace

std::optional<double> degreesFromTagText(const std::string& dms) {
  std::istringstream in(dms);
  in.imbue(std::locale::classic());
  double d, m, s;
  if (!(in >> d >> m >> s) || !std::isfinite(d) || !std::isfinite(m) || !std::isfinite(s)) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  d = roundTo(d, 2);
  m = roundTo(m, 2);
  s = roundTo(s, 2);
  // Held to the 8 decimals the log stores.
  return roundTo(d + roundTo(m / 60, 5) + roundTo(s / 3600, 5), 8);
}

PhotoPosition readPhotoPosition(const std::vector<platform::PictureTag>& tags) {
  PhotoPosition p;
  bool south = false, west = false;
  std::optional<double> latitude, longitude;
  for (const auto& t : tags) {
    if (t.name == "DateTime") {
      if (auto d = tagDate(t.value)) p.date = d;
    } else if (t.name == "GPSLatitudeRef") {
      south = !t.value.empty() && t.value[0] == 'S';
    } else if (t.name == "GPSLongitudeRef") {
      west = !t.value.empty() && t.value[0] == 'W';
    } else if (t.name == "GPSLatitude") {
      latitude = degreesFromTagText(t.value);
    } else if (t.name == "GPSLongitude") {
      longitude = degreesFromTagText(t.value);
    }
  }
  if (!latitude || !longitude) return p;
  double lat = south ? -*latitude : *latitude, lon = west ? -*longitude : *longitude;
  if (std::fabs(lat) > 90 || std::fabs(lon) > 180) {
    p.outOfRange = true;
    return p;
  }
  p.hasPosition = true;
  p.latitude = lat;
  p.longitude = lon;
  return p;
}

}  // namespace geo
