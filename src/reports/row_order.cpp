/*
 * Sorts record numbers by byte keys, in memory while they fit and through sorted runs in a scratch
 * file when they don't. An entry is the key followed by its record number big-endian, so comparing
 * whole entries as bytes orders by key and then by record number. Calls go add, finish, next;
 * finish rewinds by itself, and a later rewind starts another pass. With no runs, next walks the
 * sorted index; otherwise it takes the smallest head from a heap of runs.
 */
#include "reports/row_order.h"

#include <algorithm>
#include <cstring>

#include "xbase/error.h"
#include "xbase/file_io.h"

namespace reports {
namespace {

uint32_t recnoAt(const uint8_t* e, size_t keyLength) {
  const uint8_t* p = e + keyLength;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// On a little-endian machine the swap makes the first byte the most significant, so comparing two
// prefixes as numbers agrees with memcmp on their bytes.
uint64_t prefixOf(const uint8_t* e) {
  uint64_t v;
  std::memcpy(&v, e, 8);
  return __builtin_bswap64(v);
}

}  // namespace

namespace {
size_t testBound = 0;
}

void setRowOrderMemoryForTests(size_t bytes) { testBound = bytes; }

// The bound never falls below 64 entries: 10-byte keys give at least 14 * 64 = 896 bytes, whatever
// was asked for.
RowOrder::RowOrder(size_t keyLength, size_t memoryBound)
    : keyLength_(keyLength),
      bound_(std::max(memoryBound ? memoryBound : testBound ? testBound : size_t(64) << 20, (keyLength + 4) * 64)) {}

RowOrder::~RowOrder() = default;

void RowOrder::add(const uint8_t* key, uint32_t recno) {
  if (held_.size() + entry() > bound_) spill();
  if (held_.capacity() < held_.size() + entry())  // grown in steps that never pass the bound
    held_.reserve(std::min(bound_, std::max(held_.capacity() * 2, size_t(64) << 10)));
  uint8_t rn[4] = {uint8_t(recno >> 24), uint8_t(recno >> 16), uint8_t(recno >> 8), uint8_t(recno)};
  held_.append(reinterpret_cast<const char*>(key), keyLength_);
  held_.append(reinterpret_cast<const char*>(rn), 4);
  ++count_;
}

void RowOrder::sortHeld() {
  const size_t n = held_.size() / entry();
  const auto* base = reinterpret_cast<const uint8_t*>(held_.data());
  // The first eight bytes of each key beside its place settle most comparisons without
  // reaching into the entries; the rest (and the record number) settles ties.
  struct Ref {
    uint64_t prefix;
    uint32_t at;
  };
  std::vector<Ref> refs(n);
  const size_t e = entry();
  // The whole entry has to fill the prefix, not the key alone: a 4-byte key with its record number
  // is exactly eight bytes, and the tie compare then has nothing left to read.
  const bool longKeys = e >= 8;
  for (size_t i = 0; i < n; ++i) refs[i] = {longKeys ? prefixOf(base + i * e) : 0, uint32_t(i)};
  std::sort(refs.begin(), refs.end(), [&](const Ref& a, const Ref& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    size_t skip = longKeys ? 8 : 0;
    return std::memcmp(base + a.at * e + skip, base + b.at * e + skip, e - skip) < 0;
  });
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) sorted_[i] = refs[i].at;
}

void RowOrder::spill() {
  if (held_.empty()) return;
  sortHeld();
  if (!file_) file_ = xbase::openScratchFile("callward-order");
  const size_t e = entry(), n = sorted_.size();
  Run run;
  run.offset = fileEnd_;
  run.entries = n;
  std::string out;
  // Output goes out in chunks of up to 1 MB, so the sorted copy never doubles the held memory;
  // 14-byte entries make 74898 to a chunk.
  const size_t chunk = std::max<size_t>(1, (size_t(1) << 20) / e);
  out.reserve(chunk * e);
  for (size_t i = 0; i < n; ++i) {
    out.append(held_, size_t(sorted_[i]) * e, e);
    if (out.size() >= chunk * e || i + 1 == n) {
      file_->writeAt(fileEnd_, out.data(), out.size());
      fileEnd_ += out.size();
      out.clear();
    }
  }
  runs_.push_back(std::move(run));
  held_.clear();
  held_.shrink_to_fit();
  sorted_.clear();
  sorted_.shrink_to_fit();
}

void RowOrder::finish() {
  if (finished_) return;
  finished_ = true;
  if (runs_.empty()) {
    sortHeld();
  } else {
    // What is still held becomes the last run, so the merge reads from the file alone.
    spill();
    // The merge reads every run through a buffer of its own, the buffers within the bound.
    size_t perRun = std::max<size_t>(bound_ / runs_.size() / entry(), 64);
    for (Run& r : runs_) r.buf.resize(perRun * entry());
  }
  rewind();
}

bool RowOrder::refill(Run& r) {
  const size_t e = entry();
  uint64_t want = std::min<uint64_t>(r.entries - r.taken, r.buf.size() / e);
  r.at = 0;
  r.held = size_t(want);
  if (!want) return false;
  xbase::readExact(*file_, r.offset + r.taken * e, r.buf.data(), size_t(want) * e, "The report's sort file");
  r.taken += want;
  return true;
}

void RowOrder::rewind() {
  pos_ = 0;
  if (runs_.empty()) return;
  heap_.clear();
  // The test is reversed because the standard heap keeps its largest element on top; this way the
  // smallest entry is there.
  auto after = [this](size_t a, size_t b) { return std::memcmp(head(runs_[a]), head(runs_[b]), entry()) > 0; };
  for (size_t i = 0; i < runs_.size(); ++i) {
    runs_[i].taken = 0;
    if (refill(runs_[i])) heap_.push_back(i);
  }
  std::make_heap(heap_.begin(), heap_.end(), after);
}

bool RowOrder::next(uint32_t& recno) {
  if (runs_.empty()) {
    if (pos_ >= sorted_.size()) return false;
    recno = recnoAt(reinterpret_cast<const uint8_t*>(held_.data()) + size_t(sorted_[pos_++]) * entry(), keyLength_);
    return true;
  }
  if (heap_.empty()) return false;
  auto after = [this](size_t a, size_t b) { return std::memcmp(head(runs_[a]), head(runs_[b]), entry()) > 0; };
  std::pop_heap(heap_.begin(), heap_.end(), after);
  Run& r = runs_[heap_.back()];
  // The number is read before the run advances, since a refill overwrites the buffer it lies in. A
  // run with nothing left drops out of the heap.
  recno = recnoAt(head(r), keyLength_);
  if (++r.at < r.held || refill(r)) std::push_heap(heap_.begin(), heap_.end(), after);
  else heap_.pop_back();
  return true;
}

}  // namespace reports
