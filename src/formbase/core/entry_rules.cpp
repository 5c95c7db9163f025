// Entry rules of declared boxes: masks, number pictures and dates (see entry_rules.h).
#include "formbase/core/entry_rules.h"

#include <algorithm>
#include <cctype>
#include <vector>
#include <cmath>
#include <cstdio>

#include "xbase/number_text.h"
#include "xbase/table_text.h"

namespace formbase {

namespace {

// Plain range tests do not depend on the locale and are false for the bytes of non-ASCII
// characters.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One UTF-8 character starting at s[i]; its length in bytes.
size_t utf8Len(unsigned char lead) {
  // The high bits of the lead byte give the length. A byte that can start no character counts as
  // 1, so loops over the text always move on.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

bool slotAccepts(char slot, std::string_view ch) {
  // More than one byte means a non-ASCII character: A and N take it without checking that it is a
  // letter, while 9 and # refuse it.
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

// Splits the code point into groups of six bits behind a lead byte: U+00E9 becomes C3 A9.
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

// Walks mask and text with separate positions, since inserted and dropped literals move only one
// of them. With "999-999-9999", "5551234" becomes "555-123-4".
std::optional<std::string> conformToMask(std::string_view mask, std::string_view typed) {
  std::string out;
  size_t m = 0;
  size_t i = 0;
  while (i < typed.size()) {
    // The mask is used up but text is left, and even a blank is too much here.
    if (m >= mask.size()) return std::nullopt;
    size_t len = utf8Len(static_cast<unsigned char>(typed[i]));
    std::string_view ch = typed.substr(i, len);
    char slot = mask[m];
    if (!isMaskSlot(slot)) {
      out += slot;  // the mask writes its literal; a typed literal at its place is consumed
      ++m;
      // A character other than the literal is not consumed; the next round tries it at the
      // following mask position.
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

std::string withFollowingLiterals(std::string_view mask, std::string_view fitted) {
  std::string out(fitted);
  // Without this a mask that begins with a literal would put it into an empty box.
  if (out.empty()) return out;
  size_t chars = 0;  // mask positions are characters, the text is UTF-8
  // Counting bytes would put the mask position too far right after a non-ASCII character.
  for (size_t i = 0; i < out.size(); i += utf8Len(static_cast<unsigned char>(out[i]))) ++chars;
  for (size_t m = chars; m < mask.size() && !isMaskSlot(mask[m]); ++m) out += mask[m];
  return out;
}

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
      // Separators are accepted only before the point; their spacing is not checked, any one of
      // them turns grouping on.
      if (point) return std::nullopt;
      r.grouping = true;
    } else {
      return std::nullopt;
    }
  }
  // A picture without a digit position, such as "." or an empty one, gives no rule.
  if (r.intDigits == 0 && r.decimals == 0) return std::nullopt;
  return r;
}

NumberRule numberRuleForField(const xbase::FieldDef& f) {
  NumberRule r;
  r.decimals = f.decimals;
  // The point takes one position of the width: length 8 with 2 decimals leaves 5 before the point.
  r.intDigits = f.decimals > 0 ? f.length - f.decimals - 1 : f.length;
  if (r.intDigits < 1) r.intDigits = 1;
  return r;
}

std::string formatNumberText(double v, const NumberRule& rule) {
  std::string s = xbase::fixedText(v, rule.decimals);
  // A small negative number can round to "-0.00". The sign is dropped only when no digit from 1 to
  // 9 is left, so "-0.04" keeps it.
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
    // A comma goes before a digit when a multiple of three digits remains: with 7 digits at k = 1
    // and k = 4, giving "1,234,567".
    if (k > 0 && (digits - k) % 3 == 0) grouped += ',';
    grouped += s[start + k];
  }
  return s.substr(0, start) + grouped + s.substr(intEnd);
}

namespace {

// Typed number text, split into its sign and its digits before and after the decimal mark.
struct TypedNumber {
  bool negative = false;
  bool hasMark = false;
  std::string intPart, decPart;
};

// The point is the decimal mark. A comma is one too where it cannot be a thousands separator of
// the box: no point, one comma, and in a box that groups thousands not three digits after it.
// Elsewhere commas group thousands, before the point, in a box that groups. nullopt for any
// other character, a second mark or a sign after a digit.
std::optional<TypedNumber> splitNumber(std::string_view typed, const NumberRule& rule) {
  // The marks are counted before the scan because the meaning of a comma depends on the whole
  // text.
  const size_t points = size_t(std::count(typed.begin(), typed.end(), '.'));
  const size_t commas = size_t(std::count(typed.begin(), typed.end(), ','));
  if (points > 1) return std::nullopt;
  char mark = points ? '.' : 0;
  if (!points && commas == 1) {
    const size_t after = typed.substr(typed.find(',') + 1).find_first_not_of("0123456789");
    const size_t digitsAfter = after == std::string_view::npos ? typed.size() - typed.find(',') - 1 : after;
    // With decimals, "1,23" is 1.23 in either box, but "1,234" is 1234 in a grouping box and 1.234
    // in another. A box without decimals never takes the comma as its mark.
    if (rule.decimals > 0 && !(rule.grouping && digitsAfter == 3)) mark = ',';
  }
  if (commas && mark != ',' && !rule.grouping) return std::nullopt;
  TypedNumber n;
  bool seenDigit = false, seenSign = false;
  for (char c : typed) {
    // Blanks are skipped wherever they stand, so "1 234" reads as 1234.
    if (c == ' ') continue;
    if (c == mark) {
      n.hasMark = true;
    } else if (c == ',') {
      if (n.hasMark) return std::nullopt;  // a separator after the decimal mark
    } else if (c == '-' || c == '+') {
      // One sign at most, ahead of the digits and the mark.
      if (seenDigit || seenSign || n.hasMark) return std::nullopt;
      seenSign = true;
      n.negative = c == '-';
    } else if (isDigit(c)) {
      seenDigit = true;
      (n.hasMark ? n.decPart : n.intPart) += c;
    } else {
      return std::nullopt;
    }
  }
  return n;
}

}  // namespace

bool numberTextAcceptable(std::string_view typed, const NumberRule& rule) {
  auto n = splitNumber(typed, rule);
  if (!n) return false;
  // Even a bare mark, as in "5.", is refused in a box of whole numbers.
  if (n->hasMark && rule.decimals == 0) return false;
  if (static_cast<int>(n->decPart.size()) > rule.decimals) return false;
  // Leading zeros take no position; a sign takes one.
  size_t nz = n->intPart.find_first_not_of('0');
  // "007" uses one position, "0.5" none and "-12" three.
  int used = nz == std::string::npos ? 0 : static_cast<int>(n->intPart.size() - nz);
  if (n->negative) ++used;
  return used <= rule.intDigits;
}

std::optional<double> parseNumberText(std::string_view typed, const NumberRule& rule) {
  if (!numberTextAcceptable(typed, rule)) return std::nullopt;
  // The split cannot fail here, as numberTextAcceptable() has just accepted the same text.
  auto n = splitNumber(typed, rule);
  // A lone sign has no digits either and reads as 0.
  if (n->intPart.empty() && n->decPart.empty()) return 0.0;
  // The text is rebuilt with a point whichever mark was typed, and the added zeros keep digits on
  // both sides: "5" is read as "5.0" and ".5" as "0.50".
  double v = xbase::readNumber((n->intPart.empty() ? "0" : n->intPart) + "." + n->decPart + "0");
  return n->negative ? -v : v;
}

std::string numberRangeText(const NumberRule& rule) {
  // The unit is the smallest step. Two integer positions and one decimal give 0.1, so the range
  // runs from -(10 - 0.1) = -9.9 to 100 - 0.1 = 99.9.
  const double unit = std::pow(10.0, -rule.decimals);
  const double top = std::pow(10.0, rule.intDigits) - unit;
  const double bottom = -(std::pow(10.0, rule.intDigits - 1) - unit);  // the sign takes a position
  return "from " + formatNumberText(bottom, rule) + " to " + formatNumberText(top, rule);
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
  // Only the digits count, not where the slashes stand: "01022024" and "01/02/2024" are the same
  // date.
  for (char c : typed) {
    if (isDigit(c)) digits += c;
    else if (c != '/' && c != ' ') return std::nullopt;
  }
  if (digits.empty()) return xbase::Date{};
  // Month and day need their leading zeros, the year four digits; "1/2/2024" has only six digits
  // and is refused.
  if (digits.size() != 8) return std::nullopt;
  int m = std::stoi(digits.substr(0, 2));
  int d = std::stoi(digits.substr(2, 2));
  int y = std::stoi(digits.substr(4, 4));
  xbase::Date date = xbase::Date::fromYmd(y, m, d);
  // Digits were typed, so an empty date means they name no real day; passing it on would store a
  // blank instead.
  if (date.empty()) return std::nullopt;
  return date;
}

namespace {

// A control character as the user knows it.
std::string controlName(uint32_t cp) {
  switch (cp) {
    case 0x09: return "a TAB";
    case 0x0A: case 0x0D: return "a line break";
    case 0x1B: return "an ESC";
    case 0x07: return "a BEL";
    case 0x7F: return "a DEL";
    default: {
      static const char* const kHex = "0123456789ABCDEF";
      std::string s = "control character U+00";
      // Two hex digits are enough, since isControl() admits nothing above 0x9F.
      s += kHex[(cp >> 4) & 0xF];
      s += kHex[cp & 0xF];
      return s;
    }
  }
}

bool isControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

// Goes through the text by character, collects the names of those refused and notes which of the
// two reasons applies, so the message can give either or both.
std::string unstorableText(std::string_view utf8, xbase::CodePage page, bool oneLine) {
  std::vector<std::string> names;
  bool control = false, foreign = false;
  auto add = [&](std::string name) {
    // A character that occurs several times is named once, at its first place.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  };
  for (size_t i = 0; i < utf8.size();) {
    // A character cut off at the end of the text is taken as the bytes that are left, so nothing
    // is read past it.
    size_t len = std::min(utf8Len(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view ch = utf8.substr(i, len);
    i += len;
    const auto lead = static_cast<unsigned char>(ch[0]);
    uint32_t cp = lead;
    // Longer characters need no code point, as controls end at U+009F.
    if (len == 2) cp = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(ch[1]) & 0x3Fu);
    // Controls are tested first, so in a one-line box they get their own reason. In the code page
    // test a result of "?" marks a character without a byte; a typed "?" is one byte long and
    // never gets there.
    if (len <= 2 && isControl(cp) && oneLine) {
      control = true;
      add(controlName(cp));
    } else if (len > 1 && xbase::fromUtf8(ch, page).bytes == "?") {
      foreign = true;
      add("\"" + std::string(ch) + "\"");
    }
  }
  if (names.empty()) return {};
  std::string out;
  // At most six names are listed; more end in an ellipsis.
  for (size_t k = 0; k < names.size() && k < 6; ++k) out += (k ? ", " : "") + names[k];
  if (names.size() > 6) out += ", ...";
  out += " - ";
  if (control) out += "a one-line box takes no control characters";
  if (control && foreign) out += ", and ";
  if (foreign) out += "the table's code page has no such character";
  return out;
}

std::string upperText(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    size_t len = utf8Len(lead);
    // Clips a character cut off at the end, so the second byte read below exists.
    if (i + len > utf8.size()) len = utf8.size() - i;
    uint32_t cp = lead;
    if (len == 2) cp = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
    if (len == 1 || len == 2) {
      uint32_t up = cp;
      // Most pairs lie 32 apart: U+00E9 becomes U+00C9. U+00F7 is the division sign, which 32 less
      // would turn into the multiplication sign. The capital of U+00FF lies outside Latin-1, and
      // three further letters have theirs one code point below.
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
    // What has no capital here, longer characters included, is copied byte for byte.
    out.append(utf8.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace formbase
