#include "inventory/type_ahead.h"

#include <algorithm>
#include <cctype>

namespace inventory {
namespace {

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool beginsNoCase(const std::string& s, const std::string& prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

TypeAhead completeTyped(const std::vector<std::string>& values, const std::string& shown, int cursor, char typed) {
  TypeAhead out{shown, cursor, 0, false};
  if (typed < 32 || typed > 126) return out;
  const std::string key(1, typed);
  // What was typed: the text before the key and the key, or, with the insertion point at the
  // start, the key before what stood there.
  std::string text = cursor >= 1 ? shown.substr(0, std::min<size_t>(shown.size(), size_t(cursor - 1))) + key
                                 : key + trim(shown);
  if (trim(text).empty()) text = trim(key);
  for (const std::string& v : values) {
    if (!beginsNoCase(v, text)) continue;
    out.text = v;
    out.cursor = int(text.size());
    out.selected = std::max(0, int(trim(v).size()) - int(text.size()));
    out.completed = true;
    return out;
  }
  return out;
}

}  // namespace inventory
