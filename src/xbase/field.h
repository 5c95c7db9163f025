// Field descriptors, the record layout of a table, and the codec between a field's bytes in a
// record and the engine's Value. Shared by the table, the index key builder and the expressions.
#pragma once
#include <cstdint>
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
bool equalsNoCase(std::string_view a, std::string_view b);

bool isKnownFieldType(char c);
bool isMemoType(FieldType t);  // M, G, P: the record holds a pointer into the memo file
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
  const FieldDef* find(std::string_view name) const;
  uint32_t recordLength() const { return recordLength_; }
  TableVariant variant() const { return variant_; }
  bool hasMemo() const;
  // A blank record: deletion byte ' ', every field at its blank value.
  std::string blankRecord() const;

 private:
  std::vector<FieldDef> fields_;
  uint32_t recordLength_ = 1;
  TableVariant variant_ = TableVariant::Current;
};

// Field codec. `record` is a whole record, deletion byte included.
Value decodeField(const FieldDef& f, const uint8_t* record, TableVariant variant);
// Writes v into the field's bytes. Returns false (record untouched) when the value cannot be
// held: a number too wide for its field, a wrong kind. Character values are cut to the width.
bool encodeField(const FieldDef& f, const Value& v, uint8_t* record, TableVariant variant);
void blankField(const FieldDef& f, uint8_t* record, TableVariant variant);

// Memo pointer of an M/G/P field: 0 when the record has no memo.
uint32_t readMemoRef(const FieldDef& f, const uint8_t* record, TableVariant variant);
void writeMemoRef(const FieldDef& f, uint8_t* record, TableVariant variant, uint32_t block);

// Numbers as right-aligned text of `width` with `decimals` places, rounded; asterisks when the
// value does not fit. Used for N fields and for STR().
std::string formatNumber(double v, int width, int decimals);

}  // namespace xbase
