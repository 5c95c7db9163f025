// Saved filters as xBase filter expressions (see filter_expression.h).
#include "data/filter_expression.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "xbase/number_text.h"
#include "xbase/table_files.h"
#include "xbase/value.h"

namespace data {
namespace {

// --- writing ---

// A text as one literal, or as literals joined by + when it holds all three delimiters.
std::string textLiteral(const std::string& t) {
  // The reader knows no escape inside a literal, so the delimiter chosen must not occur in the
  // text.
  if (t.find('"') == std::string::npos) return '"' + t + '"';
  if (t.find('\'') == std::string::npos) return "'" + t + "'";
  if (t.find(']') == std::string::npos) return "[" + t + "]";
  // All three delimiters occur, so the text is cut at its double quotes: the pieces between go
  // into double quotes and each double quote into single ones. The text a"b'c] becomes
  // "a"+'"'+"b'c]", which Reader::text() joins again.
  std::string out;
  size_t from = 0;
  for (;;) {
    size_t quote = t.find('"', from);
    std::string piece = t.substr(from, quote == std::string::npos ? std::string::npos : quote - from);
    // An empty piece, as before a leading quote or between two adjacent ones, is left out rather
    // than written as "".
    if (!piece.empty()) out += (out.empty() ? "" : "+") + ('"' + piece + '"');
    if (quote == std::string::npos) break;
    out += (out.empty() ? "" : "+") + std::string("'\"'");
    from = quote + 1;
  }
  return out;
}

std::string dateLiteral(const xbase::Date& d) {
  if (d.empty()) return "{}";
  int y, m, day;
  d.toYmd(y, m, day);
  char buf[24];
  std::snprintf(buf, sizeof buf, "{^%04d-%02d-%02d}", y, m, day);
  return buf;
}

// --- reading ---

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Comma is recognised as a token, but no rule of the reader accepts it, so it ends in
// unexpected().
enum class Tok { End, Ident, String, Number, Date, Op, And, Or, Not, LParen, RParen, Comma };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier (upper case), string contents, number digits, date contents, operator
};

// Thrown by Reader::fail and caught in readFilterExpression, which turns it into nullopt and the
// reason.
struct Unreadable {
  std::string why;
};

// A recursive-descent reader with one token of lookahead. cur_ is the next token not yet used;
// each rule starts on its own first token and leaves cur_ on the first one after it.
class Reader {
 public:
  // Reads the first token at once, so construction itself can throw Unreadable.
  explicit Reader(std::string_view s) : s_(s) { advance(); }

  FilterConditions filter() {
    FilterConditions out;
    conjunction(out);
    // conjunction() simply stops at a token it does not know. This check keeps a trailing .OR. or
    // a surplus parenthesis from being dropped and the filter applied in part.
    if (cur_.kind != Tok::End) unexpected();
    return out;
  }

 private:
  [[noreturn]] static void fail(std::string why) { throw Unreadable{std::move(why)}; }
  [[noreturn]] void unexpected() const {
    // advance() moves start_ before it examines the character, so this also points at the right
    // place when advance() itself gives up. The excerpt in the last message is limited to 20
    // characters.
    if (start_ >= s_.size()) fail("the expression ends too early");
    if (cur_.kind == Tok::Or) fail(".OR. cannot be read in a saved filter");
    if (cur_.kind == Tok::Not) fail(".NOT. cannot be read in a saved filter");
    fail("unexpected \"" + std::string(s_.substr(start_, std::min<size_t>(20, s_.size() - start_))) + "\"");
  }

  // Appends to the caller's list, so parentheses leave no trace: (a>=1 .AND. b<=2) .AND. c>=3
  // gives three conditions in order. That keeps the meaning because .AND. is the only connective
  // accepted.
  void conjunction(FilterConditions& out) {
    term(out);
    while (cur_.kind == Tok::And) {
      advance();
      term(out);
    }
  }

  void term(FilterConditions& out) {
    if (cur_.kind == Tok::LParen) {
      advance();
      conjunction(out);
      expect(Tok::RParen);
      return;
    }
    out.push_back(comparison());
  }

  void expect(Tok kind) {
    if (cur_.kind != kind) unexpected();
    advance();
  }

  enum class Operand { Field, Upper, Dtos };

  FilterCondition comparison() {
    if (cur_.kind != Tok::Ident) unexpected();
    Operand how = Operand::Field;
    // Until the next token is seen this may be a function name; if a parenthesis follows, it is
    // replaced by the name inside.
    std::string field = cur_.text;
    advance();
    if (cur_.kind == Tok::LParen) {
      if (field == "UPPER") how = Operand::Upper;
      else if (field == "DTOS") how = Operand::Dtos;
      else fail(field + "() cannot be read in a saved filter");
      advance();
      if (cur_.kind != Tok::Ident) unexpected();
      field = cur_.text;
      advance();
      expect(Tok::RParen);
    }
    if (cur_.kind != Tok::Op || (cur_.text != ">=" && cur_.text != "<="))
      fail(cur_.kind == Tok::Op ? "only >= and <= comparisons can be read in a saved filter, not \"" + cur_.text + "\""
                                : "a comparison is missing after " + field);
    // Must be taken before advance(), which overwrites cur_.
    const Bound bound = cur_.text == ">=" ? Bound::AtLeast : Bound::AtMost;
    advance();
    // Identifier tokens are upper case, while FilterCondition keeps its field names in lower case.
    field = xbase::lowerAscii(field);
    switch (how) {
      // The wrapper settles the kind: UPPER() takes a text, DTOS() a text that is read as a date.
      // A bare field goes on to have its kind decided by the literal.
      case Operand::Upper: return FilterCondition::text_(field, bound, text());
      case Operand::Dtos: return FilterCondition::date_(field, bound, dtosDate(text()));
      case Operand::Field: break;
    }
    if (cur_.kind == Tok::Date) {
      xbase::Date d = braceDate(cur_.text);
      advance();
      return FilterCondition::date_(field, bound, d);
    }
    if (cur_.kind == Tok::Ident && cur_.text == "CTOD") {
      advance();
      expect(Tok::LParen);
      xbase::Date d = slashDate(text());
      expect(Tok::RParen);
      return FilterCondition::date_(field, bound, d);
    }
    // Checked ahead of number() to give a clearer reason than its "unexpected" message.
    if (cur_.kind == Tok::String) fail("the text field " + field + " is compared without UPPER()");
    return FilterCondition::number_(field, bound, number());
  }

  // One literal, or several joined by +.
  std::string text() {
    std::string out;
    for (;;) {
      if (cur_.kind != Tok::String) unexpected();
      out += cur_.text;
      advance();
      // Only a + continues the text, and the loop then demands another literal, so "A"+ with
      // nothing behind it is refused.
      if (cur_.kind != Tok::Op || cur_.text != "+") return out;
      advance();
    }
  }

  double number() {
    std::string digits;
    // The tokenizer delivers a sign as an operator of its own, so it is put back before the digits
    // here; a plus is dropped.
    if (cur_.kind == Tok::Op && (cur_.text == "-" || cur_.text == "+")) {
      if (cur_.text == "-") digits = "-";
      advance();
    }
    if (cur_.kind != Tok::Number) unexpected();
    digits += cur_.text;
    advance();
    return xbase::readNumber(digits);
  }

  // Compares the date's parts with those asked for, so 02/31/2024 is refused whether fromYmd
  // returns an empty date or a shifted one. yy, mm and dd are read only when the date is not
  // empty, since otherwise they are unset.
  static xbase::Date checked(int y, int m, int d, const std::string& as) {
    xbase::Date date = xbase::Date::fromYmd(y, m, d);
    int yy, mm, dd;
    if (!date.empty()) date.toYmd(yy, mm, dd);
    if (date.empty() || yy != y || mm != m || dd != d) fail("\"" + as + "\" is no date");
    return date;
  }
  // True for an empty string too, and for a date picture without digits such as "  /  /    ".
  static bool blankDate(const std::string& t) { return t.find_first_not_of(" /-.") == std::string::npos; }
  static bool digitsAt(const std::string& t, size_t at, size_t n) {
    // Lets callers test any position without checking the length first.
    if (at + n > t.size()) return false;
    for (size_t i = at; i < at + n; ++i)
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
  }
  // "mm/dd/yyyy"
  static xbase::Date slashDate(const std::string& t) {
    if (blankDate(t)) return {};
    if (t.size() != 10 || !digitsAt(t, 0, 2) || t[2] != '/' || !digitsAt(t, 3, 2) || t[5] != '/' || !digitsAt(t, 6, 4))
      fail("\"" + t + "\" is no date");
    return checked(std::atoi(t.substr(6, 4).c_str()), std::atoi(t.substr(0, 2).c_str()), std::atoi(t.substr(3, 2).c_str()), t);
  }
  // {^yyyy-mm-dd}, {mm/dd/yyyy} or {}
  static xbase::Date braceDate(const std::string& inside) {
    std::string t = inside;
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // {} arrives here as an empty string, and slashDate turns it into the empty date.
    if (t.empty() || t[0] != '^') return slashDate(t);
    // Both separators must be the same: ^2024-02-29 and ^2024/02/29 pass, ^2024-02/29 does not.
    if (t.size() != 11 || !digitsAt(t, 1, 4) || (t[5] != '-' && t[5] != '/') || !digitsAt(t, 6, 2) || t[8] != t[5] ||
        !digitsAt(t, 9, 2))
      fail("\"{" + inside + "}\" is no date");
    return checked(std::atoi(t.substr(1, 4).c_str()), std::atoi(t.substr(6, 2).c_str()), std::atoi(t.substr(9, 2).c_str()),
                   "{" + inside + "}");
  }
  // DTOS's "yyyymmdd"; blanks for the empty date.
  static xbase::Date dtosDate(const std::string& t) {
    if (t.find_first_not_of(' ') == std::string::npos) return {};
    if (t.size() != 8 || !digitsAt(t, 0, 8)) fail("\"" + t + "\" is no date");
    return checked(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(4, 2).c_str()), std::atoi(t.substr(6, 2).c_str()), t);
  }

  static bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool identChar(char c) { return identStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

  // Replaces cur_ with the next token; at the end of the text cur_ stays Tok::End. The order of
  // the branches matters: numbers are tried before the dotted words because .5 also begins with a
  // dot.
  void advance() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    start_ = pos_;
    cur_ = Token{};
    if (pos_ >= s_.size()) return;
    const char c = s_[pos_];
    if (identStart(c)) {
      size_t b = pos_;
      while (pos_ < s_.size() && identChar(s_[pos_])) ++pos_;
      cur_ = {Tok::Ident, upperAscii(s_.substr(b, pos_ - b))};
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      size_t b = pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      // The point belongs to the number only if a digit follows. In "5.AND." the number ends at 5
      // and .AND. is left as the next token; "12.5" is taken whole.
      if (pos_ + 1 < s_.size() && s_[pos_] == '.' && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
        ++pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      }
      cur_ = {Tok::Number, std::string(s_.substr(b, pos_ - b))};
      return;
    }
    if (c == '"' || c == '\'' || c == '[' || c == '{') {
      // The literal ends at the first closing delimiter, and the delimiters themselves are not
      // part of the token's text.
      const char close = c == '[' ? ']' : c == '{' ? '}' : c;
      size_t e = s_.find(close, pos_ + 1);
      if (e == std::string_view::npos) fail(c == '{' ? "a date is not closed" : "a text is not closed");
      cur_ = {c == '{' ? Tok::Date : Tok::String, std::string(s_.substr(pos_ + 1, e - pos_ - 1))};
      pos_ = e + 1;
      return;
    }
    if (c == '.') {
      for (auto [word, kind] : {std::pair{".AND.", Tok::And}, std::pair{".OR.", Tok::Or}, std::pair{".NOT.", Tok::Not}}) {
        std::string_view w(word);
        // Compared in upper case, so .and. is accepted. substr stops at the end of the text, so a
        // short remainder just does not match.
        if (upperAscii(s_.substr(pos_, w.size())) == w) {
          cur_ = {kind, std::string(w)};
          pos_ += w.size();
          return;
        }
      }
      unexpected();
    }
    // Longer operators stand before their own beginnings; with ">" first, ">=" would be split in
    // two. Operators that comparison() refuses are listed too, so that its message can name them.
    for (const char* op : {">=", "<=", "==", "<>", "!=", "=", "#", "<", ">", "+", "-", "$", "!"}) {
      std::string_view o(op);
      if (s_.substr(pos_, o.size()) == o) {
        // "!" becomes the same token as .NOT. and so gets the same message.
        cur_ = {o == "!" ? Tok::Not : Tok::Op, std::string(o)};
        pos_ += o.size();
        return;
      }
    }
    if (c == '(' || c == ')' || c == ',') {
      cur_ = {c == '(' ? Tok::LParen : c == ')' ? Tok::RParen : Tok::Comma, std::string(1, c)};
      ++pos_;
      return;
    }
    unexpected();
  }

  std::string_view s_;
  size_t pos_ = 0;
  size_t start_ = 0;  // where the current token begins
  Token cur_;
};

}  // namespace

std::string filterExpression(const FilterConditions& conditions) {
  std::string out;
  for (const FilterCondition& c : conditions) {
    if (!out.empty()) out += " .AND. ";
    const char* op = c.bound == Bound::AtLeast ? ">=" : "<=";
    switch (c.kind) {
      // The UPPER() is required for reading back: comparison() refuses a text literal against a
      // bare field. The text is trimmed here as well, since a condition can be filled without
      // text_().
      case ValueKindOf::Text: out += "UPPER(" + c.field + ")" + op + textLiteral(xbase::rtrim(c.text)); break;
      case ValueKindOf::Date: out += c.field + op + dateLiteral(c.date); break;
      case ValueKindOf::Number: out += c.field + op + xbase::numberText(c.number); break;
    }
  }
  return out;
}

std::optional<FilterConditions> readFilterExpression(std::string_view text, std::string* why) {
  // A blank text means no conditions. Reader would refuse it, because its grammar wants at least
  // one comparison.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return FilterConditions{};
  try {
    // The Reader is built inside the try because its constructor already reads a token.
    return Reader(text).filter();
  } catch (const Unreadable& u) {
    if (why) *why = u.why;
    return std::nullopt;
  }
}

}  // namespace data
