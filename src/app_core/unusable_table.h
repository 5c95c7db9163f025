// What a form, lookup or rule says when a table it needs could not be opened: which file, why,
// and for a damaged or unreadable file the way back. The table alone is out of use; the rest of
// the form goes on working.
#pragma once
#include <string>
#include <string_view>

namespace app_core {

std::string unusableTableText(std::string_view file, std::string_view why, bool damaged);

}  // namespace app_core
