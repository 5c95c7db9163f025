// A bounded read cache of record pages for one open of a table: sequential walks read a page of
// records at a time, random reads take one record into a slot of their own (the slot unused
// longest gives way, by the clock rule). Memory stays at maxPages * pageBytes plus the slots however large the table; the
// table's own writes update cached pages and slots.
#pragma once
#include <cstdint>
#include <vector>

#include "xbase/file_io.h"
#include "xbase/recno_index.h"

namespace xbase {

class RecordCache {
 public:
  RecordCache(uint64_t dataOffset, uint32_t recordLength, size_t pageBytes = 128 * 1024, size_t maxPages = 16,
              size_t slotBytes = 4 << 20);

  // The record's bytes from a cached page, reading its page when missing. `count` is the number
  // of records the table holds (a page never reads past it). Null when the file ends first.
  const uint8_t* page(FileHandle& f, uint32_t recno, uint32_t count);
  // The record's bytes from a cached page or slot, reading the one record into its slot when
  // missing. Null when the file ends first.
  const uint8_t* record(FileHandle& f, uint32_t recno, uint32_t count);
  // The record's bytes when its page is cached, else null.
  const uint8_t* cached(uint32_t recno);
  void update(uint32_t recno, const uint8_t* rec);
  void clear();

 private:
  struct Page {
    uint32_t first = 0;  // first record number in the page; 0 unused
    uint32_t records = 0;
    uint64_t used = 0;
    std::vector<uint8_t> bytes;
  };
  Page* find(uint32_t recno);
  uint8_t* slotBytes(size_t slot) { return slots_.data() + slot * recordLength_; }
  size_t findSlot(uint32_t recno);  // the slot holding recno (marked used), or slotCount_

  uint64_t dataOffset_;
  uint32_t recordLength_;
  uint32_t perPage_;
  size_t maxPages_;
  uint64_t tick_ = 0;
  std::vector<Page> pages_;
  uint32_t slotCount_;
  RecnoIndex slotOf_;                // record -> slot
  std::vector<uint32_t> slotRecno_;  // the record each slot holds; 0 empty
  std::vector<uint8_t> used_;        // read since the clock hand last passed
  uint32_t hand_ = 0;
  std::vector<uint8_t> slots_;       // allocated on the first random read
};

}  // namespace xbase
