/*
 * Turns a field's bytes in a record into a Value and back, and lays out where each field sits in
 * that record. TableSchema fixes the offsets first; decodeField, encodeField, blankField and the
 * memo pointer functions then trust FieldDef::offset and length without checking them. Numbers
 * take a fast integer path in both directions, parseNumber for reading and formatUnitsInto for
 * writing, and fall back to slower general code when a value does not suit it. Reading is lenient,
 * giving 0 or false for much of what it cannot read, so fieldContentFault judges the same bytes
 * separately and more strictly.
 */
#include "xbase/field.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "xbase/error.h"
#include "xbase/number_text.h"

namespace xbase {
namespace {

// The top byte is widened to uint32_t before its shift: as an int, a value of 0x80 or more would
// be moved into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Names are cut as well as upper-cased: "customer_name" becomes "CUSTOMER_N". Lookups do not cut
// the name they are given, so the full 13 letters no longer find that field.
std::string upperName(std::string n) {
  for (char& c : n) c = upperAscii(c);
  if (n.size() > 10) n.resize(10);
  return n;
}

// Reads number text leniently: a blank field, or text with no readable number, gives 0 instead of
// an error. "  -123.45" stays on the fast path with mantissa 12345 and 2 decimals, so 12345 / 100,
// negated.
double parseNumber(const uint8_t* p, size_t n) {
  // Fast path for the usual "  -123.45": up to 15 digits divided by an exact power of ten is
  // correctly rounded, the same double strtod gives.
  {
    static const double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    bool negative = i < n && p[i] == '-';
    if (negative) ++i;
    uint64_t mantissa = 0;
    int digits = 0, decimals = -1;
    // A field of nothing but blanks is not simple; it drops to the slow path, which finds no
    // characters and returns 0.
    bool simple = i < n;
    for (; i < n && simple; ++i) {
      uint8_t c = p[i];
      if (c >= '0' && c <= '9') {
        // May wrap on a very long run of digits, which does no harm: more than 15 digits are
        // refused below and the mantissa is then thrown away.
        mantissa = mantissa * 10 + (c - '0');
        ++digits;
        if (decimals >= 0) ++decimals;
      } else if (c == '.' && decimals < 0) {
        decimals = 0;
      } else {
        simple = false;
      }
    }
    // Since decimals counts a subset of digits, this limit also keeps the index into kPow10 within
    // its 16 entries. Trailing blanks clear `simple`, so left-aligned numbers take the slow path.
    if (simple && digits > 0 && digits <= 15) {
      double v = double(mantissa) / kPow10[decimals < 0 ? 0 : decimals];
      return negative ? -v : v;
    }
  }
  // The slow path gathers up to 63 characters, leaving out blanks and NULs wherever they stand and
  // taking a comma as the decimal point, then lets readNumber parse them.
  char buf[64];
  size_t k = 0;
  for (size_t i = 0; i < n && k + 1 < sizeof buf; ++i) {
    char c = char(p[i]);
    if (c == ' ' || c == '\0') continue;
    if (c == ',') c = '.';
    buf[k++] = c;
  }
  buf[k] = 0;
  if (k == 0) return 0;
  size_t taken = 0;
  double d = readNumber(std::string_view(buf, k), &taken);
  if (taken == 0 || !std::isfinite(d)) return 0;
  return d;
}

}  // namespace

bool isKnownFieldType(char c) {
  switch (c) {
    case 'C': case 'N': case 'F': case 'D': case 'L': case 'M':
    case 'I': case 'T': case 'Y': case 'B': case 'G': case 'P':
      return true;
    default:
      return false;
  }
}


bool legacyCanHold(FieldType t) {
  switch (t) {
    case FieldType::Character: case FieldType::Numeric: case FieldType::Float:
    case FieldType::Date: case FieldType::Logical: case FieldType::Memo:
    case FieldType::General:
      return true;
    default:
      return false;
  }
}

// The offset stays 0 in all these factories; a FieldDef can be used on a record only after a
// TableSchema has placed it. Length is kept in one byte, so its range is 0 to 255.
FieldDef FieldDef::character(std::string name, int length) {
  return {upperName(std::move(name)), FieldType::Character, uint8_t(length), 0, 0, 0};
}
FieldDef FieldDef::numeric(std::string name, int length, int decimals) {
  return {upperName(std::move(name)), FieldType::Numeric, uint8_t(length), uint8_t(decimals), 0, 0};
}
FieldDef FieldDef::date(std::string name) { return {upperName(std::move(name)), FieldType::Date, 8, 0, 0, 0}; }
FieldDef FieldDef::logical(std::string name) {
  return {upperName(std::move(name)), FieldType::Logical, 1, 0, 0, 0};
}
FieldDef FieldDef::memo(std::string name) { return {upperName(std::move(name)), FieldType::Memo, 10, 0, 0, 0}; }
FieldDef FieldDef::integer(std::string name) {
  return {upperName(std::move(name)), FieldType::Integer, 4, 0, 0, 0};
}
FieldDef FieldDef::dateTime(std::string name) {
  return {upperName(std::move(name)), FieldType::DateTime, 8, 0, 0, 0};
}
// The 4 decimals match the stored form, a 64-bit count of ten-thousandths.
FieldDef FieldDef::currency(std::string name) {
  return {upperName(std::move(name)), FieldType::Currency, 8, 4, 0, 0};
}
FieldDef FieldDef::doubleField(std::string name, int decimals) {
  return {upperName(std::move(name)), FieldType::Double, 8, uint8_t(decimals), 0, 0};
}

// Rewrites what the caller passed: names are folded and cut, memo widths replaced by the
// variant's, offsets recomputed. folded_ is filled in step with fields_, and scan relies on both
// having the same index.
TableSchema::TableSchema(std::vector<FieldDef> fields, TableVariant variant)
    : fields_(std::move(fields)), variant_(variant) {
  // Byte 0 is the deletion mark, so fields of lengths 10 and 8 land at offsets 1 and 11 and the
  // record is 19 bytes long.
  uint32_t off = 1;
  for (auto& f : fields_) {
    f.name = upperName(f.name);
    if (isMemoType(f.type)) f.length = variant == TableVariant::Current ? 4 : 10;
    f.offset = off;
    off += f.length;
    folded_.push_back(fold(f.name));
  }
  recordLength_ = off;
}

int TableSchema::scan(std::string_view name, const FoldedName& f) const {
  // A folded name never equals an unfolded one (those are longer): words alone decide for the
  // one, letters for the other.
  if (f != kUnfolded) {
    for (size_t i = 0; i < folded_.size(); ++i)
      if (folded_[i] == f) return int(i);
    return -1;
  }
  for (size_t i = 0; i < fields_.size(); ++i)
    if (folded_[i] == kUnfolded && equalsNoCase(fields_[i].name, name)) return int(i);
  return -1;
}

int TableSchema::indexOf(std::string_view name) const { return scan(name, fold(name)); }

// The hint only sets the order of the search, and a wrong one costs time, not the match. With hint
// 3 the fields are tried as 4, 3, then 5 to 10, and after that scan goes through them all.
int TableSchema::indexOfNear(std::string_view name, size_t hint) const {
  FoldedName f = fold(name);
  // A folded name never equals an unfolded one (those are longer): words alone decide here.
  if (f != kUnfolded) {
    size_t n = folded_.size();
    if (hint + 1 < n && folded_[hint + 1] == f) return int(hint + 1);
    if (hint < n && folded_[hint] == f) return int(hint);
    // A few further on: a form or an import skips the memo fields, which are set apart.
    for (size_t i = hint + 2, end = std::min(n, hint + 8); i < end; ++i)
      if (folded_[i] == f) return int(i);
  }
  return scan(name, f);
}

const FieldDef* TableSchema::find(std::string_view name) const {
  int i = indexOf(name);
  return i < 0 ? nullptr : &fields_[size_t(i)];
}

bool TableSchema::hasMemo() const {
  for (const auto& f : fields_)
    if (isMemoType(f.type)) return true;
  return false;
}

std::string TableSchema::blankRecord() const {
  std::string r(recordLength_, ' ');
  for (const auto& f : fields_) blankField(f, reinterpret_cast<uint8_t*>(r.data()), variant_);
  return r;
}

// Blank depends on how the type is stored: binary types become zeros, text types become spaces.
// Memo pointers follow the variant, and both forms read back through readMemoRef as 0, no memo.
void blankField(const FieldDef& f, uint8_t* record, TableVariant variant) {
  uint8_t* p = record + f.offset;
  switch (f.type) {
    case FieldType::Integer: case FieldType::DateTime: case FieldType::Currency: case FieldType::Double:
      std::memset(p, 0, f.length);
      break;
    case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      if (variant == TableVariant::Current) std::memset(p, 0, f.length);
      else std::memset(p, ' ', f.length);
      break;
    default:
      std::memset(p, ' ', f.length);
  }
}

namespace {

enum class Units { Written, TooWide, NotWhole };

// The fast way to the digits: the value rounded to whole units of the last decimal place,
// written out as an integer with the point put in, right-aligned in `width` bytes at out.
// TooWide writes nothing; NotWhole (a value too large or not finite) leaves it to to_chars.
[[gnu::always_inline]] inline Units formatUnitsInto(double v, int width, int decimals, char* out) {
  if (width <= 0) return Units::Written;  // nothing to hold
  static const double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // The range test on decimals must come first, as it guards the table index. The whole condition
  // is negated so that a NaN, for which the comparison is false, also ends up as NotWhole. Below
  // 1e15 the units fit a long long and are exact in a double.
  if (!(decimals >= 0 && decimals <= 15 && std::fabs(v) * kPow10[decimals] < 1e15)) return Units::NotWhole;
  // Rounded half away from zero as llround does, without its call: below 2^52 the cut-off
  // fraction is exact.
  double x = v * kPow10[decimals];
  // The cast cuts toward zero and the remainder decides the step: 2.5 gives 2 and 0.5, so 3; -2.5
  // gives -2 and -0.5, so -3.
  long long units = static_cast<long long>(x);
  double rest = x - static_cast<double>(units);
  units += (rest >= 0.5) - (rest <= -0.5);
  // The sign is taken after rounding, so -0.001 with 2 decimals becomes "0.00" and not "-0.00".
  bool negative = units < 0;
  uint64_t u = negative ? 0ULL - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  static constexpr uint64_t kPow10u[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                         1000000000, 10000000000, 100000000000, 1000000000000,
                                         10000000000000, 100000000000000, 1000000000000000};
  // The `| 1` keeps zero away from __builtin_clzll, whose result is undefined for 0.
  int bits = 64 - __builtin_clzll(u | 1);
  // 1233 / 4096 is close to log10(2). For u = 12345, bits is 14 and the estimate 4; since u >=
  // 10000 the next line makes it 5. For 9999 the estimate is also 4 and stays. Zero yields 0
  // digits, which the max below turns into one.
  int digits = (bits * 1233) >> 12;  // log10 of the highest power of two in u, near enough
  digits += u >= kPow10u[digits];
  int intDigits = std::max(1, digits - decimals);  // "0.05": the 0 before the point
  // For -0.05 with 2 decimals: 1 digit before the point, 2 after, the point and the sign make 5.
  // The width check comes before the first write, which is what lets encodeField aim this straight
  // at the record.
  int n = intDigits + decimals + (decimals > 0) + negative;
  if (n > width) return Units::TooWide;
  char* at = out + width;
  // Works from the right end toward the left and uses up u as it goes, two digits at a time from
  // the pair table.
  auto put = [&](int count) {  // the low `count` digits of u, zeros included
    for (; count >= 2; count -= 2, u /= 100) {
      at -= 2;
      std::memcpy(at, &kDigitPairs[2 * (u % 100)], 2);
    }
    if (count) {
      *--at = char('0' + u % 10);
      u /= 10;
    }
  };
  // The decimals must go first, because they are the low digits of u. With u = 12345 and 2
  // decimals this writes "45" and leaves 123 for the part before the point.
  put(decimals);
  if (decimals > 0) *--at = '.';
  put(intDigits);
  if (negative) *--at = '-';
  fillBytes(out, ' ', size_t(at - out));
  return Units::Written;
}

}  // namespace

// Fills all `width` bytes whether it succeeds or not, so a caller that must keep its old bytes on
// failure has to pass a scratch buffer.
bool formatNumberInto(double v, int width, int decimals, char* out) {
  if (width <= 0) return true;
  auto stars = [&] {
    std::memset(out, '*', size_t(width));
    return false;
  };
  if (!std::isfinite(v)) return stars();
  switch (formatUnitsInto(v, width, decimals, out)) {
    case Units::Written: return true;
    case Units::TooWide: return stars();
    case Units::NotWhole: break;
  }
  // Reached for magnitudes of 1e15 or more in units of the last place, or for decimals outside 0
  // to 15.
  double scale = std::pow(10.0, decimals);
  double r = std::round(v * scale) / scale;
  if (r == 0) r = 0;  // no "-0"
  // Written into exactly `width` bytes: widths run to 255 and huge values to hundreds of digits.
  auto [end, ec] = std::to_chars(out, out + width, r, std::chars_format::fixed, decimals);
  // to_chars stops with an error when the text needs more than `width` bytes and leaves the
  // buffer's contents unspecified; the stars then cover all of it.
  if (ec != std::errc()) return stars();
  size_t n = size_t(end - out);
  // to_chars wrote from the left, so the text is moved to the right edge. Source and target can
  // overlap, which rules out memcpy: 6 characters in a width of 8 move by only 2.
  std::memmove(out + (size_t(width) - n), out, n);
  std::memset(out, ' ', size_t(width) - n);
  return true;
}

std::string formatNumber(double v, int width, int decimals) {
  if (width <= 0) return {};
  std::string out(size_t(width), ' ');
  formatNumberInto(v, width, decimals, out.data());
  return out;
}

// copyBytes and fillBytes come here only for runs above 32 bytes. Staying out of line keeps these
// library calls from being expanded inside their always-inlined callers.
[[gnu::noinline]] void copyLongBytes(void* to, const void* from, size_t n) { std::memcpy(to, from, n); }
[[gnu::noinline]] void fillLongBytes(void* to, char c, size_t n) { std::memset(to, c, n); }

// Character text keeps its padding blanks at full field width, and a memo field yields its block
// number as a numeric value, not the memo text.
Value decodeField(const FieldDef& f, const uint8_t* record, TableVariant variant) {
  const uint8_t* p = record + f.offset;
  switch (f.type) {
    case FieldType::Character:
      return Value::character(std::string(reinterpret_cast<const char*>(p), f.length));
    case FieldType::Numeric: case FieldType::Float:
      return Value::numeric(parseNumber(p, f.length));
    case FieldType::Date:
      return Value::ofDate(Date::fromDtos(std::string_view(reinterpret_cast<const char*>(p), f.length)));
    case FieldType::Logical: {
      char c = char(p[0]);
      // Everything else is false, including the blank of a new record and '?', so an unset logical
      // cannot be told from 'F' in the result.
      return Value::boolean(c == 'T' || c == 't' || c == 'Y' || c == 'y');
    }
    case FieldType::Integer:
      return Value::numeric(double(int32_t(le32(p))));
    case FieldType::DateTime: {
      int32_t jd = int32_t(le32(p));
      int32_t ms = int32_t(le32(p + 4));
      // Day 0 is the empty date-time; any leftover time of day is dropped with it.
      return Value::dateTime(Date{jd}, jd == 0 ? 0 : ms);
    }
    case FieldType::Currency: {
      int64_t raw;
      // Copied out because a field may start at any offset, aligned or not. A raw 12345 reads as
      // 1.2345.
      std::memcpy(&raw, p, 8);
      return Value::numeric(double(raw) / 10000.0);
    }
    case FieldType::Double: {
      double d;
      std::memcpy(&d, p, 8);
      return Value::numeric(std::isfinite(d) ? d : 0);
    }
    case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      return Value::numeric(readMemoRef(f, record, variant));
  }
  return {};
}

// In each case the kind and range checks come before the first write to p, which is how a refused
// value leaves the record as it was. A null is stored as the blank form of the type.
bool encodeField(const FieldDef& f, const Value& v, uint8_t* record, TableVariant /*variant*/) {
  uint8_t* p = record + f.offset;
  switch (f.type) {
    case FieldType::Character: {
      if (v.kind != ValueKind::Character && !v.isNull()) return false;
      encodeText(f, v.text, record);
      return true;
    }
    case FieldType::Numeric: case FieldType::Float: {
      if (v.isNull()) {
        std::memset(p, ' ', f.length);
        return true;
      }
      if (v.kind != ValueKind::Numeric) return false;
      // Straight into the field where the fast way applies: it writes nothing when refusing.
      switch (formatUnitsInto(v.number, f.length, f.decimals, reinterpret_cast<char*>(p))) {
        case Units::Written: return true;
        case Units::TooWide: return false;
        case Units::NotWhole: break;
      }
      // A refusal from formatNumberInto leaves asterisks behind, so it works in this buffer and
      // only a success is copied to the record. A field length is one byte, so 256 bytes are
      // enough.
      char s[256];
      if (!formatNumberInto(v.number, f.length, f.decimals, s)) return false;
      copyBytes(p, s, f.length);
      return true;
    }
    case FieldType::Date: {
      if (v.isNull()) {
        std::memset(p, ' ', 8);
        return true;
      }
      // A date-time is accepted here too and loses its time of day.
      if (v.kind != ValueKind::Date && v.kind != ValueKind::DateTime) return false;
      v.date.dtosInto(reinterpret_cast<char*>(p));
      return true;
    }
    case FieldType::Logical:
      if (v.isNull()) {
        p[0] = ' ';
        return true;
      }
      if (v.kind != ValueKind::Logical) return false;
      p[0] = v.logical ? 'T' : 'F';
      return true;
    case FieldType::Integer: {
      if (v.isNull()) {
        putLe32(p, 0);
        return true;
      }
      if (v.kind != ValueKind::Numeric) return false;
      // Rounding comes before the range test: 2147483647.4 is stored as 2147483647, while
      // 2147483647.5 rounds up and is refused. The negated test also refuses NaN.
      double r = std::round(v.number);
      if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
      putLe32(p, uint32_t(int32_t(r)));
      return true;
    }
    case FieldType::DateTime:
      if (v.isNull()) {
        std::memset(p, 0, 8);
        return true;
      }
      if (v.kind != ValueKind::DateTime && v.kind != ValueKind::Date) return false;
      putLe32(p, uint32_t(v.date.julian));
      putLe32(p + 4, uint32_t(v.kind == ValueKind::DateTime ? v.millis : 0));
      // A plain date gets time 0, midnight.
      return true;
    case FieldType::Currency: {
      if (v.isNull()) {
        std::memset(p, 0, 8);
        return true;
      }
      if (v.kind != ValueKind::Numeric) return false;
      // Rounds to ten-thousandths: 1.23456 becomes 12346, read back as 1.2346. The limit lies just
      // under 2^63, past which the cast to int64_t would be undefined.
      double scaled = std::round(v.number * 10000.0);
      if (!(std::fabs(scaled) < 9.2e18)) return false;
      int64_t raw = int64_t(scaled);
      std::memcpy(p, &raw, 8);
      return true;
    }
    case FieldType::Double: {
      if (v.isNull()) {
        std::memset(p, 0, 8);
        return true;
      }
      if (v.kind != ValueKind::Numeric) return false;
      std::memcpy(p, &v.number, 8);
      return true;
    }
    case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      return false;  // memo text goes through the memo file, never straight into the record
  }
  return false;
}

namespace {

// A field's bytes for a message: quoted, what cannot be shown as '?'.
std::string quotedBytes(const uint8_t* p, size_t n) {
  std::string s = "\"";
  for (size_t i = 0; i < n; ++i) s += p[i] >= 0x20 && p[i] < 0x7F ? char(p[i]) : '?';
  return s + "\"";
}

// True for zero bytes, so a field of length 0 counts as blank in fieldContentFault.
bool allBytes(const uint8_t* p, size_t n, uint8_t c) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != c) return false;
  return true;
}

// Blanks, a sign, digits with at most one point, blanks: at least one digit.
bool readsAsNumber(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  if (i < n && (p[i] == '-' || p[i] == '+')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < n && p[i] != ' '; ++i) {
    if (p[i] >= '0' && p[i] <= '9') ++digits;
    else if (p[i] == '.' && !point) point = true;
    else return false;
  }
  while (i < n && p[i] == ' ') ++i;
  // Text after the closing blanks is refused: for "12 34" the scan stops at the 3. A lone sign or
  // point fails for want of a digit.
  return i == n && digits > 0;
}

}  // namespace

// Stricter than decodeField on purpose of telling damage from data: "1,5" is reported here
// although parseNumber takes the comma as a point.
std::string fieldContentFault(const FieldDef& f, const uint8_t* record) {
  const uint8_t* p = record + f.offset;
  size_t n = f.length;
  switch (f.type) {
    case FieldType::Date:
      // Blanks are the empty date; other engines write zeros for it.
      if (allBytes(p, n, ' ') || allBytes(p, n, '0')) return {};
      if (!Date::fromDtos(std::string_view(reinterpret_cast<const char*>(p), n)).empty()) return {};
      return "holds " + quotedBytes(p, n) + ", which is no date";
    case FieldType::Numeric:
    case FieldType::Float:
      // Blanks are tested on their own because readsAsNumber wants at least one digit.
      if (allBytes(p, n, ' ') || readsAsNumber(p, n)) return {};
      if (allBytes(p, n, '*')) return "holds asterisks: its number did not fit the field";
      return "holds " + quotedBytes(p, n) + ", which is no number";
    case FieldType::Logical:
      if (std::string_view("TtFfYyNn? ").find(char(p[0])) != std::string_view::npos) return {};
      return "holds " + quotedBytes(p, 1) + ", which is no logical value";
    default:
      return {};
  }
}

// The binary form needs both the current variant and a width of 4; any other field is read as
// decimal text. Blanks and NULs are skipped, and one byte of any other kind makes the whole
// pointer 0.
uint32_t readMemoRef(const FieldDef& f, const uint8_t* record, TableVariant variant) {
  const uint8_t* p = record + f.offset;
  if (variant == TableVariant::Current && f.length == 4) return le32(p);
  uint64_t n = 0;
  for (size_t i = 0; i < f.length; ++i) {
    if (p[i] >= '0' && p[i] <= '9') n = n * 10 + (p[i] - '0');
    else if (p[i] != ' ' && p[i] != 0) return 0;
  }
  // Ten digits reach 9999999999, beyond 32 bits, so the sum is kept in 64 and a number too large
  // counts as no memo instead of wrapping to some other block.
  return n > 0xFFFFFFFFu ? 0 : uint32_t(n);
}

void writeMemoRef(const FieldDef& f, uint8_t* record, TableVariant variant, uint32_t block) {
  uint8_t* p = record + f.offset;
  if (variant == TableVariant::Current && f.length == 4) {
    putLe32(p, block);
    return;
  }
  // No memo is written as blanks, not as the digit 0, the same bytes blankField leaves.
  if (block == 0) {
    std::memset(p, ' ', f.length);
    return;
  }
  // Right-aligned decimal digits, blank-filled on the left.
  std::memset(p, ' ', f.length);
  // Block 1234 in 10 bytes becomes six blanks and "1234". The largest 32-bit block has exactly 10
  // digits, so it fills such a field without loss.
  for (int i = int(f.length) - 1; i >= 0 && block > 0; --i, block /= 10) p[i] = uint8_t('0' + block % 10);
}

}  // namespace xbase
