/*
 * Turns an open table file into a scan that reads the asked range in chunks and hands the visitor
 * one record at a time, each call working in its own buffer.
 */
#include "xbase/record_ranges.h"

#include <algorithm>
#include <string>

namespace xbase {

RecordRangeScan fileRangeScan(FileHandle& f, const DbfHeader& h, uint32_t count) {
  return [&f, &h, count](uint32_t first, uint32_t last, const RecordVisitor& v) {
    std::string buf;
    // At least one record per read; a record length of 200 gives 1048576 / 200 = 5242 records.
    const uint32_t chunk = std::max<uint32_t>(1, (1u << 20) / std::max<uint16_t>(h.recordLength, 1));
    const CodePage cp = codePageFromMark(h.codePageMark);
    for (uint32_t r = first; r <= last && r <= count; r += chunk) {
      uint32_t n = std::min(chunk, std::min(last, count) - r + 1);
      buf.resize(size_t(n) * h.recordLength);
      size_t got = f.readAt(h.recordOffset(r), buf.data(), buf.size());
      uint32_t whole = uint32_t(got / h.recordLength);
      for (uint32_t i = 0; i < whole; ++i) {
        BufferRecord rec(h.schema, reinterpret_cast<const uint8_t*>(buf.data()) + size_t(i) * h.recordLength, cp, r + i);
        v(r + i, rec);
      }
      // Fewer whole records than asked means the file has ended.
      if (whole < n) return;
    }
  };
}

}  // namespace xbase
