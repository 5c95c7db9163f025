// Index keys: how a tag's key expression turns a record into the bytes stored in the tree, so
// that byte order is key order (C: raw bytes blank-padded; N, F, I, D, T: an 8-byte big-endian
// transformed double; L: one byte). Common key shapes (concatenated fields, STR(), DTOS(),
// UPPER()) are copied straight from the record bytes; anything else goes through the evaluator.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/expression.h"
#include "xbase/field.h"

namespace xbase {

enum class KeyKind { Character, Number, Date, Logical };

constexpr int kMaxKeyLength = 240;

// 8 bytes, big-endian, sign bit flipped for values >= 0 and all bits inverted below 0.
void encodeNumberKey(double v, uint8_t* out);
std::string numberKey(double v);
double decodeNumberKey(const uint8_t* in);
// A date's key is its Julian day as a number key (the empty date is 0 and sorts first); a
// date-time adds the fraction of its day.
std::string dateKey(Date d, int32_t millis = 0);

uint8_t padByteFor(KeyKind k);  // ' ' for text keys, 0 for the others

class KeyBuilder {
 public:
  KeyBuilder() = default;
  // Throws XbaseError(Invalid) for an expression that cannot key a tag (bad text, a logical
  // FOR condition missing, a key of zero or over 240 bytes).
  KeyBuilder(std::string_view keyExpr, std::string_view forExpr, const TableSchema& schema);

  int length() const { return length_; }
  KeyKind kind() const { return kind_; }
  uint8_t pad() const { return padByteFor(kind_); }
  bool hasFor() const { return !forExpr_.empty(); }
  // True when the key or condition reads something beyond the record bytes (memo text).
  bool needsSource() const { return needsSource_; }

  // Whether the record belongs in the tag (its FOR condition holds).
  bool includes(const RecordSource& rec) const;
  // Writes the key of the record into out[0, length()).
  void build(const RecordSource& rec, uint8_t* out) const;
  std::string key(const RecordSource& rec) const;
  // The search key for a value of the tag's kind, padded or cut to the key length.
  std::string searchKey(const Value& v) const;
  // The key bytes of a value the key expression gave.
  void encodeValue(const Value& v, uint8_t* out) const;

 private:
  struct Part {
    enum Kind { Copy, Upper, Str, Dtos } kind;
    FieldDef field;
    int width = 0, decimals = 0;
  };
  bool compileFastPath(const Expression::Node* n);

  Expression keyExpr_, forExpr_;
  int length_ = 0;
  KeyKind kind_ = KeyKind::Character;
  bool needsSource_ = false;
  bool fast_ = false;
  bool fastNumberField_ = false;  // key is a bare N/F/I/D/T/L field
  FieldDef numberField_;
  TableVariant variant_ = TableVariant::Current;
  std::vector<Part> parts_;
};

}  // namespace xbase
