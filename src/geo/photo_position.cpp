#include "geo/photo_position.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

namespace geo {
namespace {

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

// Half away from zero, in whole units of the quotient p / q (q > 0).
long long roundedQuotient(long long p, long long q) {
  long long a = p < 0 ? -p : p;
  long long r = (2 * a + q) / (2 * q);
  return p < 0 ? -r : r;
}

// Hundredths above this are no coordinate; they stay large enough to be refused by the range test.
constexpr long long kHundredthsCap = 100000000000LL;

// The number at the start of a part, in hundredths rounded half away from zero: digits with an
// optional sign and decimal point; whatever follows is ignored, and no digits give 0.
long long leadingHundredths(std::string_view part) {
  size_t i = 0;
  bool negative = false;
  if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
  auto digit = [&](size_t at) { return at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])); };
  long long whole = 0;
  for (; digit(i); ++i) whole = std::min(whole * 10 + (part[i] - '0'), kHundredthsCap);
  int decimals[3] = {0, 0, 0};
  if (i < part.size() && part[i] == '.')
    for (int k = 0; digit(++i); ++k)
      if (k < 3) decimals[k] = part[i] - '0';
  long long h = std::min(whole * 100, kHundredthsCap) + decimals[0] * 10 + decimals[1] + (decimals[2] >= 5 ? 1 : 0);
  return negative ? -h : h;
}

std::string_view trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The part up to the next blank; `rest` keeps what follows it, trimmed.
std::string_view nextPart(std::string_view& rest) {
  size_t blank = rest.find(' ');
  std::string_view part = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : trimmed(rest.substr(blank));
  return part;
}

// Degrees + minutes / 60 + seconds / 3600 from hundredths, each quotient rounded to 5 decimals:
// whole hundred-thousandths, so no binary fraction moves a half.
double combine(long long degrees, long long minutes, long long seconds) {
  long long units = degrees * 1000 + roundedQuotient(minutes * 1000, 60) + roundedQuotient(seconds * 1000, 3600);
  return double(units) / 100000.0;
}

std::optional<double> strictDegrees(const std::string& dms) {
  std::istringstream in(dms);
  in.imbue(std::locale::classic());
  double d, m, s;
  if (!(in >> d >> m >> s) || !std::isfinite(d) || !std::isfinite(m) || !std::isfinite(s)) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  auto hundredths = [](double v) { return std::llround(std::clamp(v, -1e9, 1e9) * 100); };
  return combine(hundredths(d), hundredths(m), hundredths(s));
}

}  // namespace

std::optional<double> degreesFromTagText(const std::string& dms, DmsReading reading) {
  if (reading == DmsReading::Strict) return strictDegrees(dms);
  std::string_view rest = trimmed(dms);
  long long d = leadingHundredths(nextPart(rest));
  long long m = leadingHundredths(nextPart(rest));
  long long s = leadingHundredths(rest);
  return combine(d, m, s);
}

PhotoPosition readPhotoPosition(const std::vector<platform::PictureTag>& tags, DmsReading reading) {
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
      latitude = degreesFromTagText(t.value, reading);
    } else if (t.name == "GPSLongitude") {
      longitude = degreesFromTagText(t.value, reading);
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
