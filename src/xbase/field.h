// Field descriptors, the record layout of a table, and the codec between a field's bytes in a
// record and the engine's Value. Shared by the table, the index key builder and the expressions.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/value.h"

namespace xbase {

// The two on-disk families: the current one (type 0x30 with field flags and the 263-byte
// backlink area, 4-byte binary memo pointers) and the older 2.6 level (0x03, 0xF5 with memo;
// memo pointers as 10 ASCII digits).
enum class TableVariant { Current, Legacy };

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',
  Float = 'F',
  Date = 'D',
  Logical = 'L',
  Memo = 'M',
  Integer = 'I',
  DateTime = 'T',
  Currency = 'Y',
  Double = 'B',
  General = 'G',
  Picture = 'P',
};

// Names of fields, tags and aliases: equal when they differ only in ASCII letter case.
inline bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x == y) continue;
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool isKnownFieldType(char c);
inline bool isMemoType(FieldType t) {
  return t == FieldType::Memo || t == FieldType::General || t == FieldType::Picture;
}  // M, G, P: the record holds a pointer into the memo file
// Types the older 2.6 level can hold.
bool legacyCanHold(FieldType t);

struct FieldDef {
  std::string name;  // upper case, at most 10 characters
  FieldType type = FieldType::Character;
  uint8_t length = 0;
  uint8_t decimals = 0;
  uint8_t flags = 0;    // current variant: 0x01 system, 0x02 nullable, 0x04 binary
  uint32_t offset = 0;  // offset in the record, the deletion byte at 0

  static FieldDef character(std::string name, int length);
  static FieldDef numeric(std::string name, int length, int decimals = 0);
  static FieldDef date(std::string name);
  static FieldDef logical(std::string name);
  static FieldDef memo(std::string name);  // length set when the schema is laid out
  static FieldDef integer(std::string name);
  static FieldDef dateTime(std::string name);
  static FieldDef currency(std::string name);
  static FieldDef doubleField(std::string name, int decimals = 0);
};

class TableSchema {
 public:
  TableSchema() = default;
  // Lays out offsets (and memo widths for the variant) from the field order and lengths.
  TableSchema(std::vector<FieldDef> fields, TableVariant variant);

  const std::vector<FieldDef>& fields() const { return fields_; }
  size_t fieldCount() const { return fields_.size(); }
  const FieldDef& field(size_t i) const { return fields_[i]; }
  // Case-insensitive lookup; -1 when absent.
  int indexOf(std::string_view name) const;
  // The same, trying the fields just after `hint` first: a record is filled field after field,
  // so a caller passes where it matched last.
  int indexOf(std::string_view name, size_t hint) const {
    // A caller walking fields() passes the schema's own names: the same bytes, nothing to fold.
    // It skips the memo fields, set apart, and starts again at the first for the next record.
    for (size_t i = hint + 1, end = std::min(fields_.size(), hint + 5); i < end; ++i)
      if (isOwnName(i, name)) return int(i);
    if (!fields_.empty() && isOwnName(0, name)) return 0;
    return indexOfNear(name, hint);
  }
  const FieldDef* find(std::string_view name) const;
  uint32_t recordLength() const { return recordLength_; }
  TableVariant variant() const { return variant_; }
  bool hasMemo() const;
  // A blank record: deletion byte ' ', every field at its blank value.
  std::string blankRecord() const;

 private:
  // A name of up to 15 bytes upper-cased and packed with its length into two words, so a
  // lookup compares words; longer names are `kUnfolded` and compared by equalsNoCase.
  struct FoldedName {
    uint64_t lo = 0, hi = 0;
    bool operator==(const FoldedName&) const = default;
  };
  static constexpr FoldedName kUnfolded{~0ull, ~0ull};
  static FoldedName fold(std::string_view name) {
    size_t n = name.size();
    if (n > 15) return kUnfolded;
    FoldedName f;
    f.lo = upperWord(loadWord(name.data(), n < 8 ? n : 8));
    f.hi = (n > 8 ? upperWord(loadWord(name.data() + 8, n - 8)) : 0) | uint64_t(n) << 56;
    return f;
  }
  // Up to 8 bytes as a little-endian word, read as whole words where they reach.
  static uint64_t loadWord(const char* s, size_t n) {
    if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, s, 4);
      std::memcpy(&b, s + n - 4, 4);
      return uint64_t(a) | uint64_t(b) << (8 * (n - 4));  // the overlap holds the same bytes
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= uint64_t(uint8_t(s[i])) << (8 * i);
    return v;
  }
  // ASCII a-z upper-cased in all eight bytes at once; other bytes (those >= 0x80 too) stay.
  static uint64_t upperWord(uint64_t w) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    uint64_t h = w & kLow7;
    uint64_t atLeastA = h + kOnes * (0x80 - 'a');
    uint64_t aboveZ = h + kOnes * (0x80 - 'z' - 1);
    return w ^ ((atLeastA & ~aboveZ & ~w & kHigh) >> 2);
  }
  bool isOwnName(size_t i, std::string_view name) const {
    return name.data() == fields_[i].name.data() && name.size() == fields_[i].name.size();
  }
  int scan(std::string_view name, const FoldedName& f) const;
  int indexOfNear(std::string_view name, size_t hint) const;

  std::vector<FieldDef> fields_;
  std::vector<FoldedName> folded_;
  uint32_t recordLength_ = 1;
  TableVariant variant_ = TableVariant::Current;
};

// Copies and fills of a field's bytes. Runs of up to 32 bytes (most fields) are two
// overlapping word moves; longer ones go to the C library. The string instructions the
// compiler puts inline for runs it knows are short start slowly, and records are made of them.
void copyLongBytes(void* to, const void* from, size_t n);
void fillLongBytes(void* to, char c, size_t n);

// Moves a run of up to 32 bytes: `pair` is called with the word whose first and last copies,
// overlapping, cover it, `one` for a single byte.
template <class Pair, class One>
[[gnu::always_inline]] inline void byWordPair(size_t n, Pair pair, One one) {
  struct W16 { uint64_t x, y; };
  if (n >= 16) pair(W16{});
  else if (n >= 8) pair(uint64_t{});
  else if (n >= 4) pair(uint32_t{});
  else if (n >= 2) pair(uint16_t{});
  else if (n == 1) one();
}

[[gnu::always_inline]] inline void copyBytes(void* to, const void* from, size_t n) {
  auto* d = static_cast<char*>(to);
  const auto* s = static_cast<const char*>(from);
  if (n > 32) return copyLongBytes(d, s, n);
  byWordPair(
      n,
      [&](auto word) {
        decltype(word) a, b;
        std::memcpy(&a, s, sizeof a);
        std::memcpy(&b, s + n - sizeof b, sizeof b);
        std::memcpy(d, &a, sizeof a);
        std::memcpy(d + n - sizeof b, &b, sizeof b);
      },
      [&] { d[0] = s[0]; });
}

[[gnu::always_inline]] inline void fillBytes(void* to, char c, size_t n) {
  auto* d = static_cast<char*>(to);
  if (n > 32) return fillLongBytes(d, c, n);
  byWordPair(
      n,
      [&](auto word) {
        std::memset(&word, c, sizeof word);
        std::memcpy(d, &word, sizeof word);
        std::memcpy(d + n - sizeof word, &word, sizeof word);
      },
      [&] { d[0] = c; });
}

// Field codec. `record` is a whole record, deletion byte included.
Value decodeField(const FieldDef& f, const uint8_t* record, TableVariant variant);
// Writes v into the field's bytes. Returns false (record untouched) when the value cannot be
// held: a number too wide for its field, a wrong kind. Character values are cut to the width.
bool encodeField(const FieldDef& f, const Value& v, uint8_t* record, TableVariant variant);
// Text into a character field: cut to its width, blank-padded.
[[gnu::always_inline]] inline void encodeText(const FieldDef& f, std::string_view text, uint8_t* record) {
  size_t width = f.length;  // read once: to the compiler the record's bytes might be f's
  uint8_t* to = record + f.offset;
  size_t n = std::min(text.size(), width);
  copyBytes(to, text.data(), n);
  fillBytes(to + n, ' ', width - n);
}
void blankField(const FieldDef& f, uint8_t* record, TableVariant variant);

// What is wrong with the bytes of a date, number or logical field of this record, in plain
// words ("holds \"2O24l3l5\", which is no date"); empty when they read as a value of the field
// (blank included). Other types are not judged.
std::string fieldContentFault(const FieldDef& f, const uint8_t* record);

// Memo pointer of an M/G/P field: 0 when the record has no memo.
uint32_t readMemoRef(const FieldDef& f, const uint8_t* record, TableVariant variant);
void writeMemoRef(const FieldDef& f, uint8_t* record, TableVariant variant, uint32_t block);

// Numbers as right-aligned text of `width` with `decimals` places, rounded; asterisks when the
// value does not fit. Used for N fields and for STR().
std::string formatNumber(double v, int width, int decimals);
// The same into exactly `width` bytes at out; false (and asterisks there) when it does not fit.
bool formatNumberInto(double v, int width, int decimals, char* out);

}  // namespace xbase
