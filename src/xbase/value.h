// The engine's typed value: what a field decodes to, what an expression evaluates to and what a
// filter compares. Character values are raw bytes in the table's code page, never UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

enum class ValueKind { Null, Character, Numeric, Date, DateTime, Logical };

// "00" to "99" one after another: numbers written two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[size_t(2 * i)] = char('0' + i / 10);
    t[size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return t;
}();

// A calendar date as a Julian day number (proleptic Gregorian day number + 1,721,425); 0 is empty.
struct Date {
  int32_t julian = 0;
  bool empty() const { return julian == 0; }
  static Date fromYmd(int year, int month, int day);
  // "YYYYMMDD"; blanks or anything unparsable give the empty date.
  static Date fromDtos(std::string_view text);
  void toYmd(int& year, int& month, int& day) const;
  std::string dtos() const;  // "YYYYMMDD", or 8 blanks when empty
  void dtosInto(char* out) const;  // the same into 8 bytes at out
  static Date today();
  auto operator<=>(const Date&) const = default;
};

struct Value {
  ValueKind kind = ValueKind::Null;
  std::string text;      // Character
  double number = 0;     // Numeric
  Date date;             // Date, DateTime (day part)
  int32_t millis = 0;    // DateTime: milliseconds since midnight
  bool logical = false;  // Logical

  static Value null() { return {}; }
  static Value character(std::string s) {
    Value v;
    v.kind = ValueKind::Character;
    v.text = std::move(s);
    return v;
  }
  static Value numeric(double d) {
    Value v;
    v.kind = ValueKind::Numeric;
    v.number = d;
    return v;
  }
  static Value ofDate(Date d) {
    Value v;
    v.kind = ValueKind::Date;
    v.date = d;
    return v;
  }
  static Value dateTime(Date d, int32_t ms) {
    Value v;
    v.kind = ValueKind::DateTime;
    v.date = d;
    v.millis = ms;
    return v;
  }
  static Value boolean(bool b) {
    Value v;
    v.kind = ValueKind::Logical;
    v.logical = b;
    return v;
  }
  bool isNull() const { return kind == ValueKind::Null; }
};

// Whole-string text equality: the shorter text is padded with blanks, so trailing blanks never
// count and a prefix never equals a longer text.
bool textEquals(std::string_view a, std::string_view b);
// Ordering under the same padding rule (bytes compared unsigned).
int textCompare(std::string_view a, std::string_view b);

std::string rtrim(std::string_view s);
std::string padRight(std::string_view s, size_t width);  // cut or blank-pad to width
// A number's digits to six decimals without trailing zeros ("12.5", "67").
std::string numberText(double d);

}  // namespace xbase
