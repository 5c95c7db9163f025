// The order of a report's rows as record numbers sorted by fixed-length byte keys (ties by
// record number), in bounded memory whatever the number of rows: keys gather in memory up to a
// bound; past it each full buffer is sorted and spilled to a work file in the temporary folder,
// and the sorted runs are merged as the order is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xbase {
class FileHandle;
}

namespace reports {

class RowOrder {
 public:
  // Keys of keyLength bytes each; `memoryBound` bytes of them at most are held in memory (0: 64
  // MB, or what a test set).
  explicit RowOrder(size_t keyLength, size_t memoryBound = 0);
  ~RowOrder();
  RowOrder(const RowOrder&) = delete;
  RowOrder& operator=(const RowOrder&) = delete;

  // Record numbers are added in ascending order (a selection as it is written).
  void add(const uint8_t* key, uint32_t recno);
  // Sorts what is held; no add after it. Throws XbaseError when the work file cannot be written.
  void finish();
  size_t size() const { return count_; }
  bool spilled() const { return !runs_.empty(); }

  // The record numbers in order: rewind() to the first, then next() until it gives false.
  void rewind();
  bool next(uint32_t& recno);

 private:
  struct Run {
    uint64_t offset = 0, entries = 0;  // in the work file
    uint64_t taken = 0;                // entries read into buf so far
    std::string buf;
    size_t at = 0, held = 0;           // entries of buf: next to give, held
  };
  size_t entry() const { return keyLength_ + 4; }
  void sortHeld();
  void spill();
  bool refill(Run& r);
  const uint8_t* head(const Run& r) const {
    return reinterpret_cast<const uint8_t*>(r.buf.data()) + r.at * entry();
  }

  size_t keyLength_, bound_;
  size_t count_ = 0;
  std::string held_;              // entries: key, then the record number big-endian
  std::vector<uint32_t> sorted_;  // held entries in order
  size_t pos_ = 0;                // next of sorted_ to give, when nothing was spilled
  std::unique_ptr<xbase::FileHandle> file_;
  uint64_t fileEnd_ = 0;
  std::vector<Run> runs_;
  std::vector<size_t> heap_;  // runs by their head entry, smallest first
  bool finished_ = false;
};

// Test hook: the bound of orders made without one (0: 64 MB), to make a small run spill.
void setRowOrderMemoryForTests(size_t bytes);

}  // namespace reports
