// A bounded read cache of record pages for one open of a table: sequential walks read a page of
// records at a time, random reads take one record. Memory stays at maxPages * pageBytes however
// large the table; the table's own writes update cached pages.
#pragma once
#include <cstdint>
#include <vector>

#include "xbase/file_io.h"

namespace xbase {

class RecordCache {
 public:
  RecordCache(uint64_t dataOffset, uint32_t recordLength, size_t pageBytes = 128 * 1024, size_t maxPages = 16);

  // The record's bytes from a cached page, reading its page when missing. `count` is the number
  // of records the table holds (a page never reads past it). Null when the file ends first.
  const uint8_t* page(FileHandle& f, uint32_t recno, uint32_t count);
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

  uint64_t dataOffset_;
  uint32_t recordLength_;
  uint32_t perPage_;
  size_t maxPages_;
  uint64_t tick_ = 0;
  std::vector<Page> pages_;
};

}  // namespace xbase
