// The type-ahead of the crash report's editable option combo: after each printable key the first
// listed value beginning with what was typed (letters in either case) is shown whole, the part
// not typed selected, so the next key types over it.
#pragma once
#include <string>
#include <vector>

namespace inventory {

struct TypeAhead {
  std::string text;   // the text shown
  int cursor = 0;     // the insertion point: after the typed text
  int selected = 0;   // characters selected after it
  bool completed = false;  // false: no value begins with the typed text; `text` is as typed
};

// `shown` is the box's text with the key already in it, `cursor` the insertion point after it.
TypeAhead completeTyped(const std::vector<std::string>& values, const std::string& shown, int cursor, char typed);

}  // namespace inventory
