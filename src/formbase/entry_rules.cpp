// Entry rules of declared boxes: masks, number pictures and dates (see entry_rules.h).
#include "formbase/entry_rules.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace formbase {

namespace {

// Checks and reshapes what is typed into boxes, and converts between text and numbers or dates. A
// mask is walked beside the UTF-8 text, one mask position for each character. Number text is
// judged by a NumberRule built from a mask or a table field, and parsing accepts only what
// numberTextAcceptable() lets through. Refused text gives an empty optional, while blank date text
// is the empty date.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One UTF-8 character starting at s[i]; its length in bytes.
size_t utf8Len(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one character, so the loops that step by this length
  // always move on.
  return 1;
}

bool slotAccepts(char slot, std::string_view ch) {
  // A multi-byte character such as "É" passes as a letter without a closer look; the '9' and '#'
  // slots refuse it.
  if (ch.size() != 1) return slot == 'X' || slot == '!' || slot == 'A' || slot == 'N';
  char c = ch[0];
  switch (slot) {
    case '9': return isDigit(c) || c == ' ';
    case '#': return isDigit(c) || c == '-' || c == '+' || c == ' ';
    case 'A': return isAsciiLetter(c) || c == ' ';
    case 'N': return isAsciiLetter(c) || isDigit(c) || c == ' ';
    default: return true;  // X and !
  }
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool isMaskSlot(char m) { return m == '9' || m == '#' || m == 'A' || m == 'N' || m == 'X' || m == '!'; }

// With "999-999-9999", typed "5551234" becomes "555-123-4": at each '-' the mask writes its
// literal and the typed digit waits for the next slot. A literal is written only when more text
// follows, so "555" stays "555".
std::optional<std::string> conformToMask(std::string_view mask, std::string_view typed) {
  std::string out;
  size_t m = 0;
  size_t i = 0;
  while (i < typed.size()) {
    // Text left over once the mask is full refuses the whole entry; nothing is cut off silently.
    if (m >= mask.size()) return std::nullopt;
    size_t len = utf8Len(static_cast<unsigned char>(typed[i]));
    std::string_view ch = typed.substr(i, len);
    char slot = mask[m];
    if (!isMaskSlot(slot)) {
      out += slot;  // the mask writes its literal; a typed literal at its place is consumed
      ++m;
      if (ch.size() == 1 && ch[0] == slot) i += len;
      continue;
    }
    if (!slotAccepts(slot, ch)) {
      // A literal of the mask typed where a slot is (after a deletion) is dropped; anything
      // else that does not suit its slot is refused.
      bool literal = ch.size() == 1 && !isMaskSlot(ch[0]) && mask.find(ch[0]) != std::string_view::npos;
      if (!literal) return std::nullopt;
      i += len;
      continue;
    }
    out += slot == '!' ? upperText(ch) : std::string(ch);
    ++m;
    i += len;
  }
  return out;
}

// Adds the literals that conformToMask() leaves off at the end: "555" under "999-999-9999" becomes
// "555-". Empty text stays empty, so a mask that begins with a literal doesn't fill a cleared box.
std::string withFollowingLiterals(std::string_view mask, std::string_view fitted) {
  std::string out(fitted);
  if (out.empty()) return out;
  size_t chars = 0;  // mask positions are characters, the text is UTF-8
  for (size_t i = 0; i < out.size(); i += utf8Len(static_cast<unsigned char>(out[i]))) ++chars;
  for (size_t m = chars; m < mask.size() && !isMaskSlot(mask[m]); ++m) out += mask[m];
  return out;
}

// "9,999.99" gives 4 integer digits, 2 decimals and grouping. A second point, a comma after the
// point, any other character or a mask without digits gives no rule.
std::optional<NumberRule> numberRuleFromMask(std::string_view mask) {
  NumberRule r;
  bool point = false;
  for (char c : mask) {
    if (c == '9' || c == '#') {
      (point ? r.decimals : r.intDigits)++;
    } else if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c == ',') {
      if (point) return std::nullopt;
      r.grouping = true;
    } else {
      return std::nullopt;
    }
  }
  if (r.intDigits == 0 && r.decimals == 0) return std::nullopt;
  return r;
}

NumberRule numberRuleForField(const xbase::FieldDef& f) {
  NumberRule r;
  r.decimals = f.decimals;
  // The field length includes the decimal point: length 8 with 2 decimals leaves 5 integer digits.
  r.intDigits = f.decimals > 0 ? f.length - f.decimals - 1 : f.length;
  if (r.intDigits < 1) r.intDigits = 1;
  return r;
}

std::string formatNumberText(double v, const NumberRule& rule) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", rule.decimals, v);
  std::string s = buf;
  // A small negative can round to zero: -0.001 with 2 decimals prints as "-0.00", and the sign is
  // dropped.
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    bool allZero = true;
    for (char c : s)
      if (c >= '1' && c <= '9') allZero = false;
    if (allZero) s.erase(0, 1);
  }
  if (!rule.grouping) return s;
  size_t start = (s[0] == '-') ? 1 : 0;
  size_t point = s.find('.');
  size_t intEnd = point == std::string::npos ? s.size() : point;
  std::string grouped;
  size_t digits = intEnd - start;
  for (size_t k = 0; k < digits; ++k) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5.
    if (k > 0 && (digits - k) % 3 == 0) grouped += ',';
    grouped += s[start + k];
  }
  return s.substr(0, start) + grouped + s.substr(intEnd);
}

namespace {

// Splits typed number text; false when it holds anything but a sign, digits, one point, blanks
// and separators.
bool splitNumber(std::string_view typed, bool& negative, std::string& intPart, std::string& decPart,
                 bool& hasPoint) {
  // The digit strings are appended to and not cleared, so callers must pass them empty.
  negative = false;
  hasPoint = false;
  bool seenDigit = false;
  bool seenSign = false;
  for (char c : typed) {
    if (c == ' ' || c == ',') continue;
    if (c == '-' || c == '+') {
      // A sign is accepted once, ahead of the digits and the point.
      if (seenDigit || seenSign || hasPoint) return false;
      seenSign = true;
      negative = c == '-';
    } else if (c == '.') {
      if (hasPoint) return false;
      hasPoint = true;
    } else if (isDigit(c)) {
      seenDigit = true;
      (hasPoint ? decPart : intPart) += c;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool numberTextAcceptable(std::string_view typed, const NumberRule& rule) {
  bool negative, hasPoint;
  std::string intPart, decPart;
  if (!splitNumber(typed, negative, intPart, decPart, hasPoint)) return false;
  if (hasPoint && rule.decimals == 0) return false;
  // Trailing zeros count, so "1.50" is refused where the rule has one decimal.
  if (static_cast<int>(decPart.size()) > rule.decimals) return false;
  // Leading zeros take no position; a sign takes one.
  size_t nz = intPart.find_first_not_of('0');
  // "-00123" takes 4 positions: three digits and the sign.
  int used = nz == std::string::npos ? 0 : static_cast<int>(intPart.size() - nz);
  if (negative) ++used;
  return used <= rule.intDigits;
}

std::optional<double> parseNumberText(std::string_view typed, const NumberRule& rule) {
  if (!numberTextAcceptable(typed, rule)) return std::nullopt;
  bool negative, hasPoint;
  std::string intPart, decPart;
  splitNumber(typed, negative, intPart, decPart, hasPoint);
  // Blank text, a lone sign or a lone point that passed the check is 0.
  if (intPart.empty() && decPart.empty()) return 0.0;
  double v = std::strtod((intPart.empty() ? "0" : intPart).c_str(), nullptr);
  if (!decPart.empty()) v += std::strtod(("0." + decPart).c_str(), nullptr);
  return negative ? -v : v;
}

std::string formatDateText(const xbase::Date& d) {
  if (d.empty()) return {};
  int y, m, dd;
  d.toYmd(y, m, dd);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, dd, y);
  return buf;
}

std::optional<xbase::Date> parseDateText(std::string_view typed) {
  std::string digits;
  for (char c : typed) {
    if (isDigit(c)) digits += c;
    else if (c != '/' && c != ' ') return std::nullopt;
  }
  if (digits.empty()) return xbase::Date{};
  // Month and day need both digits: "01/05/2024" is read, "1/5/2024" has only six digits and is
  // refused.
  if (digits.size() != 8) return std::nullopt;
  int m = std::stoi(digits.substr(0, 2));
  int d = std::stoi(digits.substr(2, 2));
  int y = std::stoi(digits.substr(4, 4));
  xbase::Date date = xbase::Date::fromYmd(y, m, d);
  // An empty date from eight digits is refused, or it would pass for a cleared box.
  if (date.empty()) return std::nullopt;
  return date;
}

std::string upperText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t len = utf8Len(lead);
    // A character cut off at the end of the text is shortened to the bytes that are there, so the
    // reads stay inside it.
    if (i + len > utf8.size()) len = utf8.size() - i;
    uint32_t cp = lead;
    if (len == 2) cp = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
    if (len == 1 || len == 2) {
      uint32_t up = cp;
      // Capitals lie 32 below the small letters in ASCII and Latin-1, as "é" 0xE9 to "É" 0xC9;
      // 0xF7 is the division sign and stays. "ÿ", "š", "œ" and "ž" have capitals elsewhere and are
      // mapped one by one.
      if (cp >= 'a' && cp <= 'z') up = cp - 32;
      else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) up = cp - 32;
      else if (cp == 0xFF) up = 0x178;
      else if (cp == 0x161 || cp == 0x153 || cp == 0x17E) up = cp - 1;
      if (up != cp) {
        appendUtf8(out, up);
        i += len;
        continue;
      }
    }
    // Whatever has no capital here, including every character of three or four bytes, is copied
    // unchanged.
    out.append(utf8.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace formbase
