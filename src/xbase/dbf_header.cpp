/*
 * Converts between the bytes at the start of a table file and a DbfHeader. Reading goes strictly
 * forward: prefix, lengths, descriptors, then a comparison of the schema built from them with the
 * stored lengths. A second reader ignores the stored lengths and derives them from the descriptors
 * alone. For a new table, newDbfHeader() fills the struct and encodeDbfHeader() lays it out, while
 * the small writers patch only the date, or date and count, in place. The table variant decides
 * the year encoding, the memo width and the header length throughout.
 */
#include "xbase/dbf_header.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "xbase/error.h"

namespace xbase {
namespace {

// Numbers lie in the file with the low byte first: 0x34 0x12 reads as 0x1234. Working byte by byte
// keeps this independent of the machine's own order.
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The top byte is made unsigned before the shift; as an int, a value of 0x80 or more would run
// into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

[[noreturn]] void corrupt(const std::string& name, const std::string& what) {
  throw XbaseError(ErrorCode::Corrupt, name + " is damaged: " + what);
}

bool isCurrentType(uint8_t t) { return t == 0x30 || t == 0x31 || t == 0x32; }
bool isLegacyType(uint8_t t) { return t == 0x03 || t == 0xF5; }

// The system field of nullable columns has type '0'; it is carried as bytes.
constexpr char kNullFlagsType = '0';

void encodeDate(const DbfHeader& h, uint8_t* p) {
  // The older level writes year - 1900, the current family year % 100.
  int y = h.year;
  // For 2024 the legacy byte is 124 and the current one 24. A legacy year before 1900 is stored as
  // 0 rather than wrapping.
  p[0] = uint8_t(h.variant() == TableVariant::Legacy ? (y >= 1900 ? y - 1900 : 0) : y % 100);
  p[1] = uint8_t(h.month);
  p[2] = uint8_t(h.day);
}

}  // namespace

DbfHeader readDbfHeader(FileHandle& f, const std::string& name) {
  uint8_t fixed[32];
  if (f.readAt(0, fixed, 32) != 32) corrupt(name, "the header is cut short");
  DbfHeader h;
  h.type = fixed[0];
  if (!isCurrentType(h.type) && !isLegacyType(h.type)) {
    if (h.type == 0x83 || h.type == 0x8B || h.type == 0x04)
      throw XbaseError(ErrorCode::Unsupported, name + " is a table of a kind this program does not read");
    corrupt(name, "it does not begin like a table file");
  }
  TableVariant variant = isCurrentType(h.type) ? TableVariant::Current : TableVariant::Legacy;
  h.month = fixed[2];
  h.day = fixed[3];
  // Undoes encodeDate(): a legacy 124 is 2024. The current variant keeps only two digits, so 80 is
  // the dividing line: 24 becomes 2024 and 95 becomes 1995.
  h.year = variant == TableVariant::Legacy ? 1900 + fixed[1] : (fixed[1] < 80 ? 2000 : 1900) + fixed[1];
  h.recordCount = le32(fixed + 4);
  h.headerLength = le16(fixed + 8);
  h.recordLength = le16(fixed + 10);
  h.flags = fixed[28];
  h.codePageMark = fixed[29];

  uint64_t size = f.size();
  // The least possible is the prefix, one descriptor and the terminator, 65 bytes. This also keeps
  // the subtraction that sizes the descriptor buffer from going below zero.
  if (h.headerLength < 32 + 32 + 1) corrupt(name, "the header length is too small to hold a field");
  if (h.headerLength > size) corrupt(name, "the header is cut short");
  // One byte for the deletion mark and at least one for a field.
  if (h.recordLength < 2) corrupt(name, "the record length is too small");

  std::vector<uint8_t> desc(h.headerLength - 32);
  readExact(f, 32, desc.data(), desc.size(), "The field list");
  std::vector<FieldDef> fields;
  size_t pos = 0;
  bool terminated = false;
  while (pos < desc.size()) {
    // Looked for before the 32-byte test, because the terminator may be followed by fewer bytes
    // than a descriptor takes.
    if (desc[pos] == dbf::kFieldTerminator) {
      terminated = true;
      break;
    }
    // A remainder too short for a descriptor ends the walk with terminated still false, which is
    // reported after the loop.
    if (pos + 32 > desc.size()) break;
    const uint8_t* d = desc.data() + pos;
    FieldDef fd;
    // A name ends at its first zero byte or fills all 11.
    size_t nlen = 0;
    while (nlen < 11 && d[nlen] != 0) ++nlen;
    fd.name.assign(reinterpret_cast<const char*>(d), nlen);
    char type = char(d[11]);
    fd.length = d[16];
    fd.decimals = d[17];
    fd.flags = variant == TableVariant::Current ? d[18] : 0;
    // Carried as text with flag 0x01 set; encodeDbfHeader() uses that flag together with the
    // column's name to write the '0' type back.
    if (type == kNullFlagsType && variant == TableVariant::Current) {
      fd.type = FieldType::Character;
      fd.flags |= 0x01;
    } else if (!isKnownFieldType(type)) {
      corrupt(name, "field " + std::to_string(fields.size() + 1) + " has an unknown type");
    } else {
      fd.type = FieldType(type);
    }
    if (fd.name.empty()) corrupt(name, "field " + std::to_string(fields.size() + 1) + " has no name");
    if (fd.length == 0) corrupt(name, "field " + fd.name + " has no width");
    if (isMemoType(fd.type) && fd.length != (variant == TableVariant::Current ? 4 : 10))
      corrupt(name, "memo field " + fd.name + " has a width this format does not use");
    fields.push_back(fd);
    pos += 32;
  }
  if (!terminated) corrupt(name, "the field list runs past the header");
  if (fields.empty()) corrupt(name, "the table has no fields");
  // Memo fields keep the width the variant gives them, so the layout from lengths is exact.
  h.schema = TableSchema(std::move(fields), variant);
  if (h.schema.recordLength() != h.recordLength)
    corrupt(name, "the record length does not match its fields");
  // The current variant always writes the backlink area: a shorter header puts the first
  // record inside it.
  if (variant == TableVariant::Current && h.headerLength < 32 + 32 * h.schema.fieldCount() + 1 + dbf::kBacklinkSize)
    corrupt(name, "the header length does not match its fields");
  return h;
}

std::optional<DescribedLengths> lengthsFromDescriptors(FileHandle& f) {
  uint8_t fixed[32];
  if (f.readAt(0, fixed, 32) != 32) return std::nullopt;
  bool current = isCurrentType(fixed[0]);
  if (!current && !isLegacyType(fixed[0])) return std::nullopt;
  // At most 255 descriptors and the terminator.
  std::vector<uint8_t> desc(32 * 256 + 1);
  // Cut to the bytes really read, so the walk cannot take the buffer's zero fill for file content.
  desc.resize(f.readAt(32, desc.data(), desc.size()));
  // Starts at 1 for the deletion mark in front of the fields.
  uint32_t record = 1;
  for (size_t pos = 0; pos < desc.size(); pos += 32) {
    if (desc[pos] == dbf::kFieldTerminator) {
      // No fields at all, or a sum that would not fit the 16-bit length, gives no answer.
      if (pos == 0 || record > 0xFFFF) return std::nullopt;
      size_t end = 32 + pos + 1;  // just past the terminator
      DescribedLengths out;
      out.recordLength = uint16_t(record);
      // With three fields the terminator is at pos 96 and end is 129: the current variant gives
      // 392, the legacy one 130 or 129.
      if (current) out.headerLengths = {uint16_t(end + dbf::kBacklinkSize)};
      else out.headerLengths = {uint16_t(end + 1), uint16_t(end)};
      return out;
    }
    if (pos + 32 > desc.size()) break;
    char type = char(desc[pos + 11]);
    if (!isKnownFieldType(type) && !(current && type == kNullFlagsType)) return std::nullopt;
    if (desc[pos + 16] == 0) return std::nullopt;
    record += desc[pos + 16];
  }
  return std::nullopt;
}

DbfHeader newDbfHeader(const TableSchema& schema, uint8_t codePageMark, bool structuralIndex) {
  DbfHeader h;
  h.schema = schema;
  bool memo = schema.hasMemo();
  size_t n = schema.fieldCount();
  if (schema.variant() == TableVariant::Current) {
    h.type = 0x30;
    h.headerLength = uint16_t(32 + 32 * n + 1 + dbf::kBacklinkSize);
    h.flags = uint8_t((memo ? dbf::kFlagMemo : 0) | (structuralIndex ? dbf::kFlagStructuralIndex : 0));
  } else {
    h.type = memo ? 0xF5 : 0x03;
    h.headerLength = uint16_t(32 + 32 * n + 2);  // 0x0D then 0x00, as the older level writes it
    h.flags = structuralIndex ? dbf::kFlagStructuralIndex : 0;
  }
  // Tested after the casts above, but a cut-off length never leaves the function because this
  // throws. The backlink area is counted for both variants, so 2038 fields is the most either
  // accepts.
  if (32 + 32 * n + 1 + dbf::kBacklinkSize > 0xFFFF || schema.recordLength() > 0xFFFF)
    throw XbaseError(ErrorCode::Invalid, "The table has too many fields or too wide a record");
  h.recordLength = uint16_t(schema.recordLength());
  h.codePageMark = codePageMark;
  stampToday(h);
  return h;
}

std::string encodeDbfHeader(const DbfHeader& h) {
  // Starting from zeros leaves the bytes not set below, the name padding and the area after the
  // terminator, at zero.
  std::string out(h.headerLength, '\0');
  auto* p = reinterpret_cast<uint8_t*>(out.data());
  p[0] = h.type;
  encodeDate(h, p + 1);
  put32(p + 4, h.recordCount);
  put16(p + 8, h.headerLength);
  put16(p + 10, h.recordLength);
  p[28] = h.flags;
  p[29] = h.codePageMark;
  size_t pos = 32;
  for (const auto& fd : h.schema.fields()) {
    uint8_t* d = p + pos;
    // At most 10 of the 11 name bytes are copied, so a zero always ends the name.
    std::memcpy(d, fd.name.data(), std::min<size_t>(fd.name.size(), 10));
    bool nullFlags = h.variant() == TableVariant::Current && (fd.flags & 0x01) && fd.name == "_NULLFLAGS";
    d[11] = uint8_t(nullFlags ? kNullFlagsType : char(fd.type));
    if (h.variant() == TableVariant::Current) {
      put32(d + 12, fd.offset);
      d[18] = fd.flags;
    }
    d[16] = fd.length;
    d[17] = fd.decimals;
    pos += 32;
  }
  p[pos] = dbf::kFieldTerminator;
  return out;
}

void stampToday(DbfHeader& h) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The C library counts years from 1900 and months from 0, hence the two corrections.
  h.year = tm.tm_year + 1900;
  h.month = tm.tm_mon + 1;
  h.day = tm.tm_mday;
}

void writeDbfCounts(FileHandle& f, const DbfHeader& h) {
  uint8_t b[7];
  encodeDate(h, b);
  put32(b + 3, h.recordCount);
  // Three date bytes from offset 1 put the count at offset 4, where readDbfRecordCount() looks for
  // it.
  f.writeAt(1, b, 7);
}

void writeDbfDate(FileHandle& f, const DbfHeader& h) {
  uint8_t b[3];
  encodeDate(h, b);
  f.writeAt(1, b, 3);
}

uint32_t readDbfRecordCount(FileHandle& f) {
  uint8_t b[4];
  if (f.readAt(4, b, 4) != 4) throw XbaseError(ErrorCode::Corrupt, f.path() + " is damaged: the header is cut short");
  return le32(b);
}

}  // namespace xbase
