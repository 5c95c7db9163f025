// The inventory pickers' tests as tables: a pick for a binding name and the fields and variables
// it leaves, each case on a fresh fixture.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace invt {

struct PickCase {
  const char* picker;
  const char* binding;
  const char* picked;  // the key field's value of the row picked
  std::vector<std::pair<std::string, std::string>> expect;  // binding -> trimmed text afterwards
};

// `prepare` fills a fresh fixture with its tables and the caller's records; the row is found by
// `keyField`, or by each picker's own key when it is empty.
template <class Fixture>
void expectPicks(const std::vector<PickCase>& cases, const std::string& keyField,
                 const std::function<void(Fixture&)>& prepare) {
  for (const PickCase& c : cases) {
    Fixture f;
    prepare(f);
    f.pick(c.picker, c.binding, [&](lookups::PickerSession& p) {
      return lkt::pickWhere(keyField.empty() ? p.def().key : keyField, c.picked)(p);
    });
    for (const auto& [binding, text] : c.expect)
      EXPECT_EQ(f.text(binding), text) << c.picker << " " << c.binding << " -> " << binding;
  }
}

}  // namespace invt
