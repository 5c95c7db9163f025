/*
 * Builds a fixed 30-character id: the last name cut or blank-padded to 15, a comma, then 14
 * characters of the first name.
 */
#include "masters/user_id.h"

namespace masters {
namespace {
constexpr std::size_t kNameWidth = 15;
constexpr std::size_t kIdWidth = 30;

std::string padded(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}
}  // namespace

std::string userId(std::string_view lastName, std::string_view firstName) {
  return (padded(lastName, kNameWidth) + "," + padded(firstName, kNameWidth)).substr(0, kIdWidth);
}

}  // namespace masters
