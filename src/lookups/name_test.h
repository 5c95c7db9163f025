// Tests on a binding name as dispatchers and pickers make them: the whole name, a keyword at a
// fixed position (1-based), or a beginning. Letter case counts and trailing blanks do not; a name
// too short to hold the keyword never matches.
#pragma once
#include <string>
#include <string_view>

namespace lookups {

struct NameTest {
  enum class Kind { Exact, At };
  Kind kind = Kind::Exact;
  std::string text;
  int position = 1;
  bool anyCase = false;  // the binding name compared in capitals with a keyword in capitals

  bool matches(std::string_view binding) const;
};

inline NameTest exact(std::string name) { return {NameTest::Kind::Exact, std::move(name), 1}; }
inline NameTest at(int position, std::string keyword) { return {NameTest::Kind::At, std::move(keyword), position}; }
inline NameTest begins(std::string keyword) { return at(1, std::move(keyword)); }
inline NameTest inCapitals(NameTest t) {
  t.anyCase = true;
  return t;
}

// The name without its trailing blanks.
std::string_view trimmedName(std::string_view binding);

}  // namespace lookups
