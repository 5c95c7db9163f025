// The expression evaluator: one record in, one Value out. Text compares whole-string (the shorter
// side padded with blanks), as the run keeps exact comparison on.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "xbase/codepage.h"
#include "xbase/error.h"
#include "xbase/expression_node.h"
#include "xbase/number_text.h"
#include "xbase/value_order.h"

namespace xbase {
namespace {

using Node = Expression::Node;
using Kind = Node::Kind;

// Being [[noreturn]], this lets need() and the Add and Sub cases in binary() end on a failed check
// without a return or break after it.
[[noreturn]] void fail(const std::string& why) { throw XbaseError(ErrorCode::Invalid, why); }

// The names go into the messages that need() builds, so a wrong argument to LEFT() reads "LEFT()
// needs text.".
const char* funcName(ExprFunc f) {
  switch (f) {
    case ExprFunc::Str: return "STR()";
    case ExprFunc::Dtos: return "DTOS()";
    case ExprFunc::Upper: return "UPPER()";
    case ExprFunc::Left: return "LEFT()";
    case ExprFunc::Right: return "RIGHT()";
    case ExprFunc::Substr: return "SUBSTR()";
    case ExprFunc::Deleted: return "DELETED()";
    case ExprFunc::Trim: return "TRIM()";
    case ExprFunc::Ltrim: return "LTRIM()";
    case ExprFunc::Alltrim: return "ALLTRIM()";
    case ExprFunc::Iif: return "IIF()";
    case ExprFunc::Dtoc: return "DTOC()";
    case ExprFunc::Today: return "DATE()";
    case ExprFunc::Empty: return "EMPTY()";
    case ExprFunc::Val: return "VAL()";
    case ExprFunc::Recno: return "RECNO()";
    case ExprFunc::Padr: return "PADR()";
    case ExprFunc::Padl: return "PADL()";
    case ExprFunc::Len: return "LEN()";
    case ExprFunc::Transform: return "TRANSFORM()";
  }
  return "a function";
}

// A plain date and a date-time both count as dates here; code that must tell days from seconds
// checks the kind again.
bool isDate(const Value& v) { return v.kind == ValueKind::Date || v.kind == ValueKind::DateTime; }

// Returns the very object it was given, not a copy. When v is a temporary, as in call(), the
// caller must read or copy what it needs within the same full expression. A date-time passes where
// a date is asked for; a null passes for none of the kinds used here, so it ends in an error.
const Value& need(const Value& v, ValueKind k, const char* what) {
  if (v.kind == k || (k == ValueKind::Date && isDate(v))) return v;
  const char* name = k == ValueKind::Character ? "text"
                     : k == ValueKind::Numeric ? "a number"
                     : k == ValueKind::Logical ? "a logical value"
                                               : "a date";
  fail(std::string(what) + " needs " + name + ".");
}

// Memo bytes come from the record source, since the record buffer does not hold them. The
// remaining types are read from the buffer itself.
Value fieldValue(const FieldDef& f, const RecordSource& rec) {
  if (isMemoType(f.type)) return Value::character(rec.memoBytes(f));
  // Takes the field's full length, trailing blanks included, so the text has the same width for
  // every record. The offset is added to the start of the whole record, so it must count the
  // deletion byte.
  if (f.type == FieldType::Character)
    return Value::character(std::string(reinterpret_cast<const char*>(rec.record() + f.offset), f.length));
  return decodeField(f, rec.record(), rec.schema().variant());
}

// An empty date gives ten blanks, the same width as a filled one such as "03/05/2024", so columns
// and joined text keep their alignment.
std::string dtoc(const Date& d) {
  if (d.empty()) return std::string(10, ' ');
  int y, m, day;
  d.toYmd(y, m, day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, day, y % 10000);
  return buf;
}

// Whole numbers below 1e15 are written without decimals; others go through generalText(). The test
// v == 0 also catches negative zero and replaces it with plain 0, so no "-0" can appear.
std::string generalNumber(double v) {
  if (!std::isfinite(v)) return "*";
  if (v == std::floor(v) && std::fabs(v) < 1e15) return fixedText(v == 0 ? 0.0 : v, 0);
  return generalText(v, 10);
}

// Text of any value, for PADR()/PADL()/TRANSFORM() of non-text values.
std::string displayText(const Value& v) {
  switch (v.kind) {
    case ValueKind::Character: return v.text;
    case ValueKind::Numeric: return generalNumber(v.number);
    case ValueKind::Date: case ValueKind::DateTime: return dtoc(v.date);
    case ValueKind::Logical: return v.logical ? ".T." : ".F.";
    case ValueKind::Null: break;
  }
  return {};
}

// Turns a numeric argument into a width, count or position. The 1e-9 lifts results that fall just
// short of a whole number: 2.9999999999 gives 3, while 2.9 still gives 2. Clamping to a billion
// either way keeps the value inside a 32-bit long, and NaN or infinity becomes 0.
long toCount(double d) {
  if (!std::isfinite(d)) return 0;
  if (d > 1e9) return 1000000000L;
  if (d < -1e9) return -1000000000L;
  return long(std::floor(d + 1e-9));
}

// Reads the longest leading number and ignores what follows: "12.5 km" gives 12.5, and "1.2.3"
// stops at the second dot and gives 1.2. Exponents are not read, so "1e5" gives 1.
double parseVal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string num;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
  bool digits = false, dot = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      num += c;
      digits = true;
    } else if (c == '.' && !dot) {
      num += c;
      dot = true;
    } else {
      break;
    }
  }
  // A lone sign or dot, or text with no leading number, gives 0 and never reaches readNumber().
  if (!digits) return 0;
  return readNumber(num);
}

// Blank text, zero, an empty date, false and null all count as empty. For text, tabs, line ends
// and zero bytes count as blank too.
bool isEmptyValue(const Value& v) {
  switch (v.kind) {
    case ValueKind::Character:
      for (char c : v.text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') return false;
      return true;
    case ValueKind::Numeric: return v.number == 0;
    case ValueKind::Date: case ValueKind::DateTime: return v.date.empty();
    case ValueKind::Logical: return !v.logical;
    case ValueKind::Null: break;
  }
  return true;
}

// The amount is in days for a plain date but in seconds for a date-time, despite the parameter's
// name. An empty date comes back unchanged, so arithmetic cannot turn it into a real one.
Value addDays(const Value& d, double days) {
  if (d.date.empty()) return d;
  Value r = d;
  if (d.kind == ValueKind::DateTime) {
    // Date-time arithmetic counts seconds.
    double ms = double(d.millis) + days * 1000.0;
    // floor() rather than truncation keeps the time of day from going negative. One second past
    // midnight minus 2 gives ms = -1000, so dayShift is -1 and millis becomes 86399000, which is
    // 23:59:59 on the day before.
    double dayShift = std::floor(ms / 86400000.0);
    r.date.julian += int32_t(dayShift);
    r.millis = int32_t(ms - dayShift * 86400000.0);
  } else {
    r.date.julian += int32_t(std::lround(days));
  }
  return r;
}

// The result is in seconds as soon as either side is a date-time, and in days only when both are
// plain dates. This matches the units addDays() takes.
double dateDiff(const Value& a, const Value& b) {
  if (a.kind == ValueKind::DateTime || b.kind == ValueKind::DateTime)
    return (double(a.date.julian) - b.date.julian) * 86400.0 + (double(a.millis) - b.millis) / 1000.0;
  return double(a.date.julian) - b.date.julian;
}

// .AND. and .OR. are settled first because they must not evaluate their right side when the left
// decides the result. An error on the right, such as a division by zero, is then never raised. The
// other operators evaluate both sides before looking at their kinds.
Value binary(const Node& n, const RecordSource& rec) {
  if (n.op == ExprOp::And) {
    if (!need(evaluateNode(*n.args[0], rec), ValueKind::Logical, ".AND.").logical) return Value::boolean(false);
    return Value::boolean(need(evaluateNode(*n.args[1], rec), ValueKind::Logical, ".AND.").logical);
  }
  if (n.op == ExprOp::Or) {
    if (need(evaluateNode(*n.args[0], rec), ValueKind::Logical, ".OR.").logical) return Value::boolean(true);
    return Value::boolean(need(evaluateNode(*n.args[1], rec), ValueKind::Logical, ".OR.").logical);
  }
  Value a = evaluateNode(*n.args[0], rec);
  Value b = evaluateNode(*n.args[1], rec);
  switch (n.op) {
    case ExprOp::Eq: case ExprOp::Ne: case ExprOp::Lt: case ExprOp::Le: case ExprOp::Gt: case ExprOp::Ge: {
      // Logical values and nulls compare only for equality; a null equals only a null.
      const bool equality = n.op == ExprOp::Eq || n.op == ExprOp::Ne;
      int c;
      // Nulls are handled before compareValues(). Ordering against a null gives false, not an
      // error; null = null is true, and null compared with 5 gives c = 1, so "not equal" is true.
      if (a.isNull() || b.isNull()) {
        if (!equality) return Value::boolean(false);
        c = a.isNull() && b.isNull() ? 0 : 1;
      } else {
        std::optional<int> o = compareValues(a, b);
        if (!o) fail("A comparison of unlike values (text, number, date, logical) cannot be made.");
        // By this point compareValues() has accepted the pair, so checking the left side's kind is
        // enough.
        if (a.kind == ValueKind::Logical && !equality) fail("Logical values cannot be ordered.");
        c = *o;
      }
      switch (n.op) {
        case ExprOp::Eq: return Value::boolean(c == 0);
        case ExprOp::Ne: return Value::boolean(c != 0);
        case ExprOp::Lt: return Value::boolean(c < 0);
        case ExprOp::Le: return Value::boolean(c <= 0);
        case ExprOp::Gt: return Value::boolean(c > 0);
        default: return Value::boolean(c >= 0);
      }
    }
    case ExprOp::Add:
      if (a.kind == ValueKind::Character && b.kind == ValueKind::Character) {
        a.text += b.text;
        return a;
      }
      if (a.kind == ValueKind::Numeric && b.kind == ValueKind::Numeric) return Value::numeric(a.number + b.number);
      if (isDate(a) && b.kind == ValueKind::Numeric) return addDays(a, b.number);
      if (a.kind == ValueKind::Numeric && isDate(b)) return addDays(b, a.number);
      fail("\"+\" cannot join these values.");
    case ExprOp::Sub:
      if (a.kind == ValueKind::Character && b.kind == ValueKind::Character) {
        // Moves the left side's trailing blanks to the end.
        std::string t = rtrim(a.text);
        // The total length stays the sum of both sides: "AB  " - "CD" gives "ABCD" followed by two
        // blanks. Key widths therefore do not depend on how full the left field is.
        size_t blanks = a.text.size() - t.size();
        t += b.text;
        t.append(blanks, ' ');
        return Value::character(std::move(t));
      }
      if (a.kind == ValueKind::Numeric && b.kind == ValueKind::Numeric) return Value::numeric(a.number - b.number);
      if (isDate(a) && b.kind == ValueKind::Numeric) return addDays(a, -b.number);
      if (isDate(a) && isDate(b)) return Value::numeric(dateDiff(a, b));
      fail("\"-\" cannot subtract these values.");
    case ExprOp::Mul:
      return Value::numeric(need(a, ValueKind::Numeric, "\"*\"").number * need(b, ValueKind::Numeric, "\"*\"").number);
    case ExprOp::Div: {
      double d = need(b, ValueKind::Numeric, "\"/\"").number;
      // Stops here so that no infinity or NaN enters later steps.
      if (d == 0) fail("Division by zero.");
      return Value::numeric(need(a, ValueKind::Numeric, "\"/\"").number / d);
    }
    default:
      break;
  }
  return {};
}

// Text longer than the width is cut to its first bytes for PADL() as well as PADR(). Only the
// first byte of the fill is used, and an empty fill means a blank: "7" padded left to 3 with "0"
// gives "007". A width of zero or less gives empty text.
std::string padText(const std::string& s, long width, const Value* fill, bool left) {
  if (width <= 0) return {};
  char c = ' ';
  if (fill && !fill->text.empty()) c = fill->text[0];
  size_t w = size_t(width);
  if (s.size() >= w) return s.substr(0, w);
  return left ? std::string(w - s.size(), c) + s : s + std::string(w - s.size(), c);
}

Value call(const Node& n, const RecordSource& rec) {
  const char* fn = funcName(n.func);
  // Arguments are evaluated only when a case asks for them, and again each time it asks, so each
  // case reads an argument once. The index is not checked here: required arguments must be in the
  // tree, and cases test args.size() before reading optional ones.
  auto arg = [&](size_t i) { return evaluateNode(*n.args[i], rec); };
  // The lambda returns the text by value, which copies it before the temporary behind need() goes
  // away.
  auto text = [&](size_t i) { return need(arg(i), ValueKind::Character, fn).text; };
  auto number = [&](size_t i) { return need(arg(i), ValueKind::Numeric, fn).number; };
  switch (n.func) {
    case ExprFunc::Str: {
      double v = number(0);
      long w = n.args.size() > 1 ? toCount(number(1)) : 10;
      long d = n.args.size() > 2 ? toCount(number(2)) : 0;
      if (w < 1 || w > 255) fail("STR() needs a width from 1 to 255.");
      if (d < 0) d = 0;
      return Value::character(formatNumber(v, int(w), int(d)));
    }
    case ExprFunc::Dtos: return Value::character(need(arg(0), ValueKind::Date, fn).date.dtos());
    case ExprFunc::Dtoc: return Value::character(dtoc(need(arg(0), ValueKind::Date, fn).date));
    case ExprFunc::Upper: return Value::character(upperBytes(text(0), rec.codePage()));
    case ExprFunc::Left: {
      std::string s = text(0);
      long k = toCount(number(1));
      return Value::character(k <= 0 ? std::string() : s.substr(0, size_t(k)));
    }
    case ExprFunc::Right: {
      std::string s = text(0);
      long k = toCount(number(1));
      if (k <= 0) return Value::character({});
      return Value::character(size_t(k) >= s.size() ? s : s.substr(s.size() - size_t(k)));
    }
    case ExprFunc::Substr: {
      std::string s = text(0);
      long start = toCount(number(1));
      // A start below 1 is moved to 1 without shortening the length. SUBSTR("ABCDE", 4, 5) has 2
      // bytes left from position 4, so it gives "DE".
      if (start < 1) start = 1;
      // Must come before the length is worked out, because the unsigned subtraction below relies
      // on start being within the text.
      if (size_t(start) > s.size()) return Value::character({});
      size_t len = s.size() - size_t(start - 1);
      if (n.args.size() > 2) {
        long l = toCount(number(2));
        if (l <= 0) return Value::character({});
        len = std::min(len, size_t(l));
      }
      return Value::character(s.substr(size_t(start - 1), len));
    }
    case ExprFunc::Deleted: return Value::boolean(rec.deleted());
    case ExprFunc::Trim: return Value::character(rtrim(text(0)));
    case ExprFunc::Ltrim: {
      std::string s = text(0);
      size_t b = s.find_first_not_of(' ');
      return Value::character(b == std::string::npos ? std::string() : s.substr(b));
    }
    case ExprFunc::Alltrim: {
      std::string s = rtrim(text(0));
      size_t b = s.find_first_not_of(' ');
      return Value::character(b == std::string::npos ? std::string() : s.substr(b));
    }
    case ExprFunc::Iif:
      // Only the chosen branch is evaluated, so the condition can guard the other one, for example
      // against a zero divisor.
      return need(arg(0), ValueKind::Logical, fn).logical ? arg(1) : arg(2);
    case ExprFunc::Today: return Value::ofDate(Date::today());
    case ExprFunc::Empty: return Value::boolean(isEmptyValue(arg(0)));
    case ExprFunc::Val: return Value::numeric(parseVal(text(0)));
    case ExprFunc::Recno: return Value::numeric(double(rec.recno()));
    case ExprFunc::Padr: case ExprFunc::Padl: {
      std::string s = displayText(arg(0));
      long w = toCount(number(1));
      Value fill;
      if (n.args.size() > 2) fill = need(arg(2), ValueKind::Character, fn);
      return Value::character(padText(s, w, n.args.size() > 2 ? &fill : nullptr, n.func == ExprFunc::Padl));
    }
    case ExprFunc::Len: return Value::numeric(double(text(0).size()));
    case ExprFunc::Transform: {
      Value v = arg(0);
      std::string pic = n.args.size() > 1 ? text(1) : std::string();
      if (v.kind == ValueKind::Numeric) return Value::character(transformNumber(v.number, pic));
      std::string s = displayText(v);
      // For values that are not numbers, the picture has one effect: starting with "@" and
      // containing "!" turns the text to upper case. Any other picture leaves it as it is.
      if (!pic.empty() && pic[0] == '@' && pic.find('!') != std::string::npos) s = upperBytes(s, rec.codePage());
      return Value::character(std::move(s));
    }
  }
  return {};
}

}  // namespace

// Recurses through the tree together with binary() and call(), which come back here for their
// operands. A plain field uses the definition stored in its node, while aliases and variables are
// looked up again on each evaluation and raise an error when not found.
Value evaluateNode(const Node& n, const RecordSource& rec) {
  switch (n.kind) {
    case Kind::Literal: return n.literal;
    case Kind::Field: return fieldValue(n.field, rec);
    case Kind::AliasField: {
      const RecordSource* other = rec.related(n.alias);
      if (!other) fail("There is no table open as " + n.alias + ".");
      const FieldDef* f = other->schema().find(n.name);
      if (!f) fail("There is no field " + n.name + " in " + n.alias + ".");
      // Reads from the related record, so offsets, memo bytes and table variant belong to that
      // table and not to the current one.
      return fieldValue(*f, *other);
    }
    case Kind::Variable: {
      std::optional<Value> v = rec.variable(n.name);
      if (!v) fail("There is no field or variable " + n.name + ".");
      return *v;
    }
    case Kind::Call: return call(n, rec);
    case Kind::Unary: {
      Value a = evaluateNode(*n.args[0], rec);
      if (n.op == ExprOp::Not) return Value::boolean(!need(a, ValueKind::Logical, ".NOT.").logical);
      return Value::numeric(-need(a, ValueKind::Numeric, "\"-\"").number);
    }
    case Kind::Binary: return binary(n, rec);
  }
  return {};
}

// Fills a picture whose "9" and "#" are digit slots. For -1234.5 in "99,999.99" there are 2
// decimals and 5 integer slots; the digits "1234" and "50" go in, the sign takes the free leading
// slot, and the result is "-1,234.50". A number that does not fit gives asterisks across the
// picture's whole width.
std::string transformNumber(double v, std::string_view pic) {
  if (pic.empty()) return generalNumber(v);
  auto isSlot = [](char c) { return c == '9' || c == '#'; };
  size_t dot = pic.find('.');
  std::string_view ip = pic.substr(0, dot);
  std::string_view fp = dot == std::string_view::npos ? std::string_view() : pic.substr(dot + 1);
  int decs = 0, islots = 0;
  for (char c : fp) decs += isSlot(c);
  for (char c : ip) islots += isSlot(c);
  std::string stars(pic.size(), '*');
  if (!std::isfinite(v)) return stars;
  double scale = std::pow(10.0, decs);
  double r = std::round(std::fabs(v) * scale) / scale;
  if (!std::isfinite(r)) return stars;  // more decimals than a double carries
  // The sign is decided after rounding, so -0.004 with two decimals shows as 0.00 without a minus.
  bool neg = v < 0 && r != 0;
  std::string digits = fixedText(r, decs);
  if (digits.size() >= 400) return stars;
  std::string intDigits = digits.substr(0, digits.find('.'));
  std::string fracDigits = decs > 0 ? digits.substr(digits.find('.') + 1) : std::string();
  // A picture with no integer slots, such as ".99", can still show 0.5 as ".50"; the lone zero
  // would otherwise count as not fitting.
  if (intDigits == "0" && islots == 0) intDigits.clear();
  // The minus needs a slot of its own: -123 does not fit "999" and gives "***".
  if (int(intDigits.size()) + (neg ? 1 : 0) > islots) return stars;
  std::string out(ip);
  long k = long(intDigits.size()) - 1;
  bool signPlaced = !neg;
  // Runs from right to left so the digits line up at the decimal point. Once they run out, the
  // nearest free slot takes the minus and the rest become blanks.
  for (long i = long(ip.size()) - 1; i >= 0; --i) {
    char c = ip[size_t(i)];
    if (isSlot(c)) {
      if (k >= 0) out[size_t(i)] = intDigits[size_t(k--)];
      else if (!signPlaced) out[size_t(i)] = '-', signPlaced = true;
      else out[size_t(i)] = ' ';
    } else if (c == ',') {
      // A comma with no digits left to its left is blanked: 12 in "9,999" gives three blanks and
      // "12".
      out[size_t(i)] = k >= 0 ? ',' : ' ';
    }
  }
  if (dot != std::string_view::npos) {
    out += '.';
    size_t j = 0;
    // fracDigits holds exactly one digit per slot, as decs was counted from the same text, so j
    // stays in range. Other characters are copied as they stand.
    for (char c : fp) out += isSlot(c) ? fracDigits[j++] : c;
  }
  return out;
}

}  // namespace xbase
