// The DBF file header: the 32-byte prefix, the field descriptors, the terminator and (current
// variant) the backlink area. Parsing checks every length against the file so a damaged header
// gives a Corrupt error naming the fault; the record count is NOT checked here (the scan needs to
// read a header whose count is wrong in order to repair it).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xbase/field.h"
#include "xbase/file_io.h"

namespace xbase {

namespace dbf {
inline constexpr uint8_t kEndOfFile = 0x1A;
inline constexpr uint8_t kFieldTerminator = 0x0D;
inline constexpr uint8_t kFlagStructuralIndex = 0x01;
inline constexpr uint8_t kFlagMemo = 0x02;
inline constexpr uint32_t kBacklinkSize = 263;
inline constexpr uint64_t kFlagsOffset = 28;
}  // namespace dbf

struct DbfHeader {
  uint8_t type = 0x30;
  int year = 0, month = 0, day = 0;  // last update
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t flags = 0;
  uint8_t codePageMark = 0;  // kept as found; 0 reads as Windows-1252
  TableSchema schema;

  TableVariant variant() const { return schema.variant(); }
  bool hasStructuralIndex() const { return flags & dbf::kFlagStructuralIndex; }
  uint64_t recordOffset(uint32_t recno) const {
    return uint64_t(headerLength) + uint64_t(recno - 1) * recordLength;
  }
  // Offset of the end-of-file marker that follows the last record.
  uint64_t endOffset() const { return uint64_t(headerLength) + uint64_t(recordCount) * recordLength; }
};

// Reads and checks the header. `name` is used in messages ("zlog.dbf").
DbfHeader readDbfHeader(FileHandle& f, const std::string& name);
// The lengths a header's field descriptors give, read without trusting bytes 8 to 11, so the
// scan can tell a damaged length field from damaged records and mend it.
struct DescribedLengths {
  std::vector<uint16_t> headerLengths;  // those this variant writes, the usual one first
  uint16_t recordLength = 0;
};
// nullopt when the descriptors themselves cannot be read (no terminator, an unknown type).
std::optional<DescribedLengths> lengthsFromDescriptors(FileHandle& f);

// A header for a new table of this schema (type byte, lengths, flags and code-page mark set).
DbfHeader newDbfHeader(const TableSchema& schema, uint8_t codePageMark, bool structuralIndex);
// The header's bytes, headerLength long.
std::string encodeDbfHeader(const DbfHeader& h);
// Rewrites the last-update date and the record count (bytes 1..7) in one write.
void writeDbfCounts(FileHandle& f, const DbfHeader& h);
// Rewrites the last-update date alone (bytes 1..3), leaving a count another writer may move.
void writeDbfDate(FileHandle& f, const DbfHeader& h);
// Sets the last-update date fields to today.
void stampToday(DbfHeader& h);
// Reads the record count at bytes 4..7.
uint32_t readDbfRecordCount(FileHandle& f);

}  // namespace xbase
