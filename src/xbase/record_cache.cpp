/*
 * Serves record bytes from two stores: whole pages filled by page(), and single-record slots
 * filled by record(). Both calls try the pages first. Pages give way by the oldest tick, slots by
 * a clock hand over the used flags. A returned pointer lasts only until its page or slot is
 * refilled, and one record may sit in both stores, so update() writes to both.
 */
#include "xbase/record_cache.h"

#include <algorithm>
#include <cstring>

namespace xbase {

RecordCache::RecordCache(uint64_t dataOffset, uint32_t recordLength, size_t pageBytes, size_t maxPages,
                         size_t slotBytes)
    : dataOffset_(dataOffset), recordLength_(recordLength),
      perPage_(std::max<uint32_t>(1, uint32_t(pageBytes / recordLength))), maxPages_(maxPages),
      slotCount_(std::max<uint32_t>(16, uint32_t(slotBytes / recordLength))) {}

RecordCache::Page* RecordCache::find(uint32_t recno) {
  for (auto& p : pages_)
    if (p.first != 0 && recno >= p.first && recno < p.first + p.records) return &p;
  return nullptr;
}

const uint8_t* RecordCache::cached(uint32_t recno) {
  Page* p = find(recno);
  if (!p) return nullptr;
  p->used = ++tick_;
  return p->bytes.data() + size_t(recno - p->first) * recordLength_;
}

const uint8_t* RecordCache::page(FileHandle& f, uint32_t recno, uint32_t count) {
  if (const uint8_t* r = cached(recno)) return r;
  if (recno == 0 || recno > count) return nullptr;
  // With 100 records a page and 260 in the table, record 250 gives first 201 and n 60.
  uint32_t first = (recno - 1) / perPage_ * perPage_ + 1;
  uint32_t n = std::min(perPage_, count - first + 1);
  Page* slot = nullptr;
  for (auto& p : pages_)
    if (p.first == first) slot = &p;  // a short page from before the table grew
  if (slot) {
  } else if (pages_.size() < maxPages_) {
    pages_.emplace_back();
    slot = &pages_.back();
  } else {
    slot = &*std::min_element(pages_.begin(), pages_.end(),
                              [](const Page& a, const Page& b) { return a.used < b.used; });
  }
  // Marked unused before the read, so a failed read cannot leave old numbers on new bytes.
  slot->first = 0;
  slot->bytes.resize(size_t(n) * recordLength_);
  size_t got = f.readAt(dataOffset_ + uint64_t(first - 1) * recordLength_, slot->bytes.data(), slot->bytes.size());
  slot->records = uint32_t(got / recordLength_);
  if (recno >= first + slot->records) return nullptr;
  slot->first = first;
  slot->used = ++tick_;
  return slot->bytes.data() + size_t(recno - first) * recordLength_;
}

size_t RecordCache::findSlot(uint32_t recno) {
  uint32_t s = slotOf_.find(recno);
  if (s == RecnoIndex::kNone) return slotCount_;
  used_[s] = 1;
  return s;
}

const uint8_t* RecordCache::record(FileHandle& f, uint32_t recno, uint32_t count) {
  if (const uint8_t* r = cached(recno)) return r;
  if (recno == 0 || recno > count) return nullptr;
  if (slots_.empty()) {  // a small table takes no more slots than it has records
    // The constructor's minimum of 16 slots keeps the clamp's bounds in order.
    slotCount_ = std::clamp(count, 16u, slotCount_);
    slots_.resize(size_t(slotCount_) * recordLength_);
    slotRecno_.assign(slotCount_, 0);
    used_.assign(slotCount_, 0);
    slotOf_.reserve(slotCount_);
  }
  size_t s = findSlot(recno);
  if (s < slotCount_) return slotBytes(s);
  // Each flag passed is cleared, so the search ends within one full turn.
  while (used_[hand_]) {
    used_[hand_] = 0;
    hand_ = (hand_ + 1) % slotCount_;
  }
  s = hand_;
  hand_ = (hand_ + 1) % slotCount_;
  // The old record leaves the index before the slot is overwritten; otherwise a lookup would
  // return another record's bytes.
  if (slotRecno_[s]) slotOf_.erase(slotRecno_[s]);
  slotRecno_[s] = 0;
  if (f.readAt(dataOffset_ + uint64_t(recno - 1) * recordLength_, slotBytes(s), recordLength_) != recordLength_)
    return nullptr;
  slotRecno_[s] = recno;
  slotOf_.insert(recno, uint32_t(s));
  used_[s] = 1;
  return slotBytes(s);
}

void RecordCache::update(uint32_t recno, const uint8_t* rec) {
  if (Page* p = find(recno)) std::memcpy(p->bytes.data() + size_t(recno - p->first) * recordLength_, rec, recordLength_);
  size_t s = findSlot(recno);
  if (s < slotCount_) std::memcpy(slotBytes(s), rec, recordLength_);
}

// Only the record numbers are dropped; the buffers stay allocated for reuse.
void RecordCache::clear() {
  for (auto& p : pages_) p.first = 0;
  std::fill(slotRecno_.begin(), slotRecno_.end(), 0u);
  slotOf_.clear();
}

}  // namespace xbase
