// Binding-name tests (see name_test.h).
#include "lookups/name_test.h"

#include <cctype>

namespace lookups {

// Compares binding names with a keyword, blind to trailing blanks.
std::string_view trimmedName(std::string_view binding) {
  while (!binding.empty() && binding.back() == ' ') binding.remove_suffix(1);
  return binding;
}

bool NameTest::matches(std::string_view binding) const {
  binding = trimmedName(binding);
  if (anyCase) {
    std::string upper(binding);
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // The copy has anyCase off, so the nested call goes straight to the comparison instead of
    // recursing again.
    NameTest plain = *this;
    plain.anyCase = false;
    return plain.matches(upper);
  }
  if (kind == Kind::Exact) return binding == trimmedName(text);
  // For at(2, "dept"), from is 1 and the name needs five characters; the length check also keeps
  // substr from throwing.
  const size_t from = size_t(position - 1);
  if (binding.size() < from + text.size()) return false;
  return binding.substr(from, text.size()) == text;
}

}  // namespace lookups
