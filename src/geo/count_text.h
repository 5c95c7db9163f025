// The progress and closing texts of the batch programs: a count right-aligned in 5 characters
// between two texts (" " + "    3" + " Callward File Records created").
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace geo {

inline std::string withCount(std::string_view before, long count, std::string_view after) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%5ld", count);
  return std::string(before) + digits + std::string(after);
}

}  // namespace geo
