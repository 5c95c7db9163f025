/*
 * Formats a number as digits of fixed width, clamping at both ends.
 */
#include "calllog/lz.h"

#include <cmath>
#include <cstdio>

namespace calllog {

std::string lz(double value, int width, int places) {
  if (width <= 0) return {};
  if (!(value > 0)) return std::string(size_t(width), '0');  // negative, zero and NaN
  double scaled = std::round(value * std::pow(10.0, places));
  // Tested after the rounding: with width 2, 99.6 becomes 100 and gives "99".
  if (scaled >= std::pow(10.0, width)) return std::string(size_t(width), '9');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%0*.0f", width, scaled);
  return buf;
}

}  // namespace calllog
