// The leaf directory of one tag's tree: its leaf pages in key order with the number of entries
// before each, so that a position can be told by number and a number found without walking.
// Built from the interior pages and the leaves' page heads alone (read in long runs, since a
// built index lays a tag's leaves side by side), and kept until the index file changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace xbase {

struct LeafDirectory {
  uint64_t generation = 0;         // the store's generation it was built at
  std::vector<uint32_t> offsets;   // leaf pages in key order
  std::vector<uint64_t> before;    // entries before each leaf; one more element: the total
  std::unordered_map<uint32_t, uint32_t> slot;  // leaf offset -> its place in `offsets`

  uint64_t total() const { return before.empty() ? 0 : before.back(); }
  // The leaf holding entry n (n < total()).
  size_t leafOf(uint64_t n) const;
};

}  // namespace xbase
