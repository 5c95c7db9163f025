// A number (never 0: a record number, a page offset) to a slot of a cache: open addressing with
// linear probing over a power-of-two table kept at most half full, so a lookup is a probe or two
// in one array rather than a walk through hash nodes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xbase {

class RecnoIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Room for n entries; drops what was held.
  void reserve(size_t n) {
    bits_ = 4;
    while ((size_t(1) << bits_) < 2 * n) ++bits_;
    table_.assign(size_t(1) << bits_, Entry{});
  }
  uint32_t find(uint32_t recno) const {
    if (table_.empty() || recno == 0) return kNone;  // 0 marks the empty entries
    for (size_t i = home(recno);; i = next(i)) {
      if (table_[i].recno == recno) return table_[i].slot;
      if (table_[i].recno == 0) return kNone;
    }
  }
  // recno (never 0) must not be held yet, and fewer than the reserved number may be.
  void insert(uint32_t recno, uint32_t slot) {
    size_t i = home(recno);
    while (table_[i].recno != 0) i = next(i);
    table_[i] = {recno, slot};
  }
  void erase(uint32_t recno) {
    if (table_.empty() || recno == 0) return;
    size_t i = home(recno);
    for (; table_[i].recno != recno; i = next(i))
      if (table_[i].recno == 0) return;
    // Later entries of the run move back into the gap where their probe would not find them.
    for (size_t j = next(i); table_[j].recno != 0; j = next(j)) {
      size_t h = home(table_[j].recno);
      bool reachable = i <= j ? (h > i && h <= j) : (h > i || h <= j);
      if (!reachable) {
        table_[i] = table_[j];
        i = j;
      }
    }
    table_[i] = Entry{};
  }
  void clear() { table_.assign(table_.size(), Entry{}); }

 private:
  struct Entry {
    uint32_t recno = 0;  // 0: empty
    uint32_t slot = 0;
  };
  size_t home(uint32_t recno) const { return size_t(uint32_t(recno * 2654435761u) >> (32 - bits_)); }
  size_t next(size_t i) const { return (i + 1) & (table_.size() - 1); }

  std::vector<Entry> table_;
  int bits_ = 4;
};

}  // namespace xbase
