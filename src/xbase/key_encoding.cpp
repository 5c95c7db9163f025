/*
 * Turns records and sought values into fixed-length index keys whose bytes, compared as unsigned,
 * sort as the values do. The KeyBuilder constructor compiles the key and FOR expressions, fixes
 * the key's kind and length from a blank record, and looks for a shortcut that avoids the
 * evaluator. build() then takes the compiled parts, the single decoded field or the full
 * expression, in that order. searchKey() shares encodeValue() with the last two, so a sought value
 * and a stored key get the same form.
 */
#include "xbase/key_encoding.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "xbase/error.h"
#include "xbase/expression_node.h"

namespace xbase {
namespace {

using Node = Expression::Node;

// Walks the expression tree and stops at the first node whose value is not in the record's own
// bytes: another alias's field, a variable, or a memo field.
bool readsBeyondRecord(const Node* n) {
  if (n->kind == Node::Kind::AliasField || n->kind == Node::Kind::Variable) return true;
  if (n->kind == Node::Kind::Field && isMemoType(n->field.type)) return true;
  for (const auto& a : n->args)
    if (readsBeyondRecord(a.get())) return true;
  return false;
}

bool isNumberField(FieldType t) {
  return t == FieldType::Numeric || t == FieldType::Float || t == FieldType::Integer ||
         t == FieldType::Currency || t == FieldType::Double;
}

// Null for anything but a numeric literal, which lets the caller insist on widths and decimals
// known at compile time.
const Node* literalNumber(const Node* n) {
  return n->kind == Node::Kind::Literal && n->literal.kind == ValueKind::Numeric ? n : nullptr;
}

}  // namespace

void encodeNumberKey(double v, uint8_t* out) {
  if (v == 0 || std::isnan(v)) v = 0.0;  // one key for +0 and -0
  uint64_t bits = std::bit_cast<uint64_t>(v);
  // Setting the sign bit puts non-negative numbers above negative ones, and inverting a negative
  // makes larger magnitudes sort lower. So -1 becomes 400FFFFFFFFFFFFF, 0 becomes 8000000000000000
  // and 1 becomes BFF0000000000000.
  bits = v >= 0 ? bits ^ 0x8000000000000000ULL : ~bits;
  // The most significant byte goes first, so that a plain byte comparison follows numeric order.
  for (int i = 7; i >= 0; --i, bits >>= 8) out[i] = uint8_t(bits);
}

std::string numberKey(double v) {
  std::string s(8, '\0');
  encodeNumberKey(v, reinterpret_cast<uint8_t*>(s.data()));
  return s;
}

double decodeNumberKey(const uint8_t* in) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | in[i];
  // A set top bit marks a value that was non-negative, so that bit alone is flipped back;
  // otherwise all bits are inverted.
  bits = (bits & 0x8000000000000000ULL) ? bits ^ 0x8000000000000000ULL : ~bits;
  return std::bit_cast<double>(bits);
}

// The time is a fraction of a day: 43200000 ms, noon, adds 0.5 to the day number. An empty date
// ignores its millis.
std::string dateKey(Date d, int32_t millis) {
  return numberKey(double(d.julian) + (d.empty() ? 0.0 : double(millis) / 86400000.0));
}

uint8_t padByteFor(KeyKind k) { return k == KeyKind::Character ? ' ' : 0; }

KeyBuilder::KeyBuilder(std::string_view keyExpr, std::string_view forExpr, const TableSchema& schema)
    : variant_(schema.variant()) {
  keyExpr_ = Expression::compile(keyExpr, schema);
  if (!forExpr.empty()) {
    forExpr_ = Expression::compile(forExpr, schema);
    if (forExpr_.resultKind() != ValueKind::Logical)
      throw XbaseError(ErrorCode::Invalid, "The condition \"" + std::string(forExpr) + "\" does not give true or false.");
  }
  // Either expression is enough to set this, since a record's place in the tag depends on the
  // condition as well as the key.
  needsSource_ = readsBeyondRecord(keyExpr_.tree()) || (!forExpr_.empty() && readsBeyondRecord(forExpr_.tree()));
  // Every key in a tag has one length, so it is measured here once, on a blank record;
  // encodeValue() later cuts or pads character results to it.
  std::string blank = schema.blankRecord();
  BufferRecord br(schema, reinterpret_cast<const uint8_t*>(blank.data()));
  Value v = keyExpr_.evaluate(br);
  switch (v.kind) {
    case ValueKind::Character:
      kind_ = KeyKind::Character;
      length_ = int(v.text.size());
      break;
    case ValueKind::Numeric:
      kind_ = KeyKind::Number;
      length_ = 8;
      break;
    case ValueKind::Date: case ValueKind::DateTime:
      kind_ = KeyKind::Date;
      length_ = 8;
      break;
    case ValueKind::Logical:
      kind_ = KeyKind::Logical;
      length_ = 1;
      break;
    case ValueKind::Null:
      break;
  }
  if (length_ <= 0 || length_ > kMaxKeyLength)
    throw XbaseError(ErrorCode::Invalid, "The key \"" + std::string(keyExpr) + "\" is " + std::to_string(length_) +
                                             " bytes long; an index key takes 1 to 240.");
  const Node* root = keyExpr_.tree();
  // Despite the name, this covers any key that is a bare field of a non-character kind, dates and
  // logicals included.
  if (root->kind == Node::Kind::Field && kind_ != KeyKind::Character) {
    fastNumberField_ = true;
    numberField_ = root->field;
  } else if (kind_ == KeyKind::Character) {
    fast_ = compileFastPath(root);
    int total = 0;
    for (const Part& p : parts_) total += p.kind == Part::Str ? p.width : p.kind == Part::Dtos ? 8 : p.field.length;
    // build() writes the parts without checking bounds, so their widths must add up to the key
    // length exactly. A 20-byte field followed by a DTOS part must give 28; on any mismatch the
    // evaluator is used.
    if (total != length_) fast_ = false;
    // A failed compile may have pushed the parts left of the one it could not handle.
    if (!fast_) parts_.clear();
  }
}

// Flattens a character sum into parts from left to right, the order build() writes them in. One
// unsupported operand makes the whole expression fall back to the evaluator.
bool KeyBuilder::compileFastPath(const Node* n) {
  if (n->kind == Node::Kind::Binary && n->op == ExprOp::Add && n->type == ValueKind::Character)
    return compileFastPath(n->args[0].get()) && compileFastPath(n->args[1].get());
  if (n->kind == Node::Kind::Field && n->field.type == FieldType::Character) {
    parts_.push_back({Part::Copy, n->field, 0, 0});
    return true;
  }
  if (n->kind != Node::Kind::Call || n->args.empty()) return false;
  const Node* a = n->args[0].get();
  if (a->kind != Node::Kind::Field) return false;
  if (n->func == ExprFunc::Upper && a->field.type == FieldType::Character) {
    parts_.push_back({Part::Upper, a->field, 0, 0});
    return true;
  }
  if (n->func == ExprFunc::Dtos && a->field.type == FieldType::Date) {
    parts_.push_back({Part::Dtos, a->field, 0, 0});
    return true;
  }
  if (n->func == ExprFunc::Str && isNumberField(a->field.type)) {
    // With no further arguments the width is 10 and there are no decimals.
    Part p{Part::Str, a->field, 10, 0};
    if (n->args.size() > 1) {
      const Node* w = literalNumber(n->args[1].get());
      if (!w) return false;
      p.width = int(w->literal.number);
    }
    if (n->args.size() > 2) {
      const Node* d = literalNumber(n->args[2].get());
      if (!d) return false;
      p.decimals = int(d->literal.number);
    }
    // The width becomes a byte count in the key, so values outside 1 to 255 are left to the
    // evaluator, as are negative decimals.
    if (p.width < 1 || p.width > 255 || p.decimals < 0) return false;
    parts_.push_back(p);
    return true;
  }
  return false;
}

bool KeyBuilder::includes(const RecordSource& rec) const {
  if (forExpr_.empty()) return true;
  Value v = forExpr_.evaluate(rec);
  // A condition that evaluates to null leaves the record out, just as false does.
  return v.kind == ValueKind::Logical && v.logical;
}

void KeyBuilder::encodeValue(const Value& v, uint8_t* out) const {
  switch (kind_) {
    case KeyKind::Character: {
      // Longer text is cut and shorter text filled with spaces: "ABC" in a 5-byte key is stored
      // with two spaces behind it.
      size_t n = std::min(v.text.size(), size_t(length_));
      std::memcpy(out, v.text.data(), n);
      std::memset(out + n, ' ', size_t(length_) - n);
      return;
    }
    case KeyKind::Number:
      // A value that is not numeric, such as null, gets the key of zero.
      encodeNumberKey(v.kind == ValueKind::Numeric ? v.number : 0, out);
      return;
    case KeyKind::Date: {
      std::string k = dateKey(v.date, v.kind == ValueKind::DateTime ? v.millis : 0);
      std::memcpy(out, k.data(), 8);
      return;
    }
    case KeyKind::Logical:
      // 'F' is the lower byte, so false sorts before true.
      out[0] = v.logical ? 'T' : 'F';
      return;
  }
}

// `out` must have room for the full key length; no terminator is written.
void KeyBuilder::build(const RecordSource& rec, uint8_t* out) const {
  const uint8_t* r = rec.record();
  if (fast_) {
    for (const Part& p : parts_) {
      const uint8_t* src = r + p.field.offset;
      switch (p.kind) {
        case Part::Copy:
          std::memcpy(out, src, p.field.length);
          out += p.field.length;
          break;
        case Part::Upper: {
          CodePage cp = rec.codePage();
          for (int i = 0; i < p.field.length; ++i) *out++ = upperByte(src[i], cp);
          break;
        }
        case Part::Dtos: {
          std::string s = Date::fromDtos(std::string_view(reinterpret_cast<const char*>(src), 8)).dtos();
          std::memcpy(out, s.data(), 8);
          out += 8;
          break;
        }
        case Part::Str: {
          double v = decodeField(p.field, r, variant_).number;
          std::string s = formatNumber(v, p.width, p.decimals);
          // Copies exactly p.width bytes, so it relies on formatNumber() returning at least that
          // many.
          std::memcpy(out, s.data(), size_t(p.width));
          out += p.width;
          break;
        }
      }
    }
    return;
  }
  if (fastNumberField_) {
    encodeValue(decodeField(numberField_, r, variant_), out);
    return;
  }
  encodeValue(keyExpr_.evaluate(rec), out);
}

std::string KeyBuilder::key(const RecordSource& rec) const {
  std::string k(size_t(length_), '\0');
  build(rec, reinterpret_cast<uint8_t*>(k.data()));
  return k;
}

// Checks the kind first, because encodeValue() would quietly turn a mismatched value into some
// key. Dates and date-times are accepted for each other, a plain date counting as midnight; null
// is refused for every kind.
std::string KeyBuilder::searchKey(const Value& v) const {
  bool ok = false;
  switch (kind_) {
    case KeyKind::Character: ok = v.kind == ValueKind::Character; break;
    case KeyKind::Number: ok = v.kind == ValueKind::Numeric; break;
    case KeyKind::Date: ok = v.kind == ValueKind::Date || v.kind == ValueKind::DateTime; break;
    case KeyKind::Logical: ok = v.kind == ValueKind::Logical; break;
  }
  if (!ok) throw XbaseError(ErrorCode::Invalid, "The value sought is not of the kind the order's key holds.");
  std::string k(size_t(length_), '\0');
  encodeValue(v, reinterpret_cast<uint8_t*>(k.data()));
  return k;
}

}  // namespace xbase
