// The user id of the user file: the last name in its 15 characters, a comma, the first name in
// its 15, cut to the id's 30 (the first name keeps at most 14).
#pragma once
#include <string>
#include <string_view>

namespace data {

std::string userId(std::string_view lastName, std::string_view firstName);

}  // namespace data
