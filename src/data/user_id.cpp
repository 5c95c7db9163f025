/*
 * Pads both names before joining; with names of up to 15 characters the comma always sits at index
 * 15.
 */
#include "data/user_id.h"

#include "xbase/value.h"

namespace data {
namespace {
constexpr std::size_t kNameWidth = 15;
constexpr std::size_t kIdWidth = 30;
}  // namespace

std::string userId(std::string_view lastName, std::string_view firstName) {
  return (xbase::padRight(lastName, kNameWidth) + "," + xbase::padRight(firstName, kNameWidth)).substr(0, kIdWidth);
}

}  // namespace data
