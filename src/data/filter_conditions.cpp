/*
 * Reads the tab-separated line form of a stored filter into conditions and turns conditions into
 * one engine predicate. decodeConditions splits the text into lines and hands each to decodeLine,
 * which checks field, bound, kind and value; one bad line rejects the whole text. toPredicate asks
 * unfitCondition before it builds anything, so a list is applied whole or not at all. The
 * functions share no state.
 */
#include "data/filter_conditions.h"

#include <cstdlib>

#include "xbase/field.h"
#include "xbase/number_text.h"
#include "xbase/table_files.h"

namespace data {
namespace {

// Empty parts are kept and there is at least one part: "a", tab, tab, "b" gives three. decodeLine
// needs this, since an empty value must still count as its fourth part.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Runs on a part already split off, so a tab or line break written as an escape cannot be taken
// for a separator. An unknown escape or a backslash at the very end gives nullopt.
std::optional<std::string> unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::optional<FilterCondition> decodeLine(const std::string& line) {
  auto parts = split(line, '\t');
  if (parts.size() != 4 || parts[0].empty()) return std::nullopt;
  FilterCondition c;
  c.field = xbase::lowerAscii(parts[0]);
  if (parts[1] == ">=") c.bound = Bound::AtLeast;
  else if (parts[1] == "<=") c.bound = Bound::AtMost;
  else return std::nullopt;
  auto value = unescape(parts[3]);
  if (!value) return std::nullopt;
  if (parts[2] == "C") {
    c.kind = ValueKindOf::Text;
    c.text = *value;
  } else if (parts[2] == "D") {
    c.kind = ValueKindOf::Date;
    // An empty value is allowed and leaves the default date in place, which is how the empty date
    // is read.
    if (!value->empty()) {
      if (value->size() != 8 || value->find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
      c.date = xbase::Date::fromDtos(*value);
      if (c.date.empty() || c.date.dtos() != *value) return std::nullopt;  // no 20240231
    }
  } else if (parts[2] == "N") {
    c.kind = ValueKindOf::Number;
    size_t taken = 0;
    c.number = xbase::readNumber(*value, &taken);
    // The number must use up the whole value: digits followed by a stray letter reject the line
    // instead of being cut short.
    if (value->empty() || taken != value->size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return c;
}

// Several engine types accept a number, but text and date each match exactly one. A logical field
// fits no kind.
bool kindFits(ValueKindOf kind, xbase::FieldType t) {
  using F = xbase::FieldType;
  switch (kind) {
    case ValueKindOf::Text: return t == F::Character;
    case ValueKindOf::Date: return t == F::Date;
    case ValueKindOf::Number:
      return t == F::Numeric || t == F::Float || t == F::Integer || t == F::Currency || t == F::Double;
  }
  return false;
}

}  // namespace

FilterCondition FilterCondition::text_(std::string field, Bound b, std::string value) {
  return {.field = std::move(field), .bound = b, .kind = ValueKindOf::Text, .text = xbase::rtrim(value)};
}
FilterCondition FilterCondition::date_(std::string field, Bound b, xbase::Date value) {
  return {.field = std::move(field), .bound = b, .kind = ValueKindOf::Date, .date = value};
}
FilterCondition FilterCondition::number_(std::string field, Bound b, double value) {
  return {.field = std::move(field), .bound = b, .kind = ValueKindOf::Number, .number = value};
}

std::optional<FilterConditions> decodeConditions(const std::string& text) {
  FilterConditions out;
  std::string body = xbase::rtrim(text);  // a memo may come back padded
  if (body.empty()) return out;
  // Without this the final line break would make split return an empty last line, which decodeLine
  // refuses, losing the whole list. Only one is removed.
  if (body.back() == '\n') body.pop_back();
  for (const auto& line : split(body, '\n')) {
    auto c = decodeLine(line);
    if (!c) return std::nullopt;
    out.push_back(std::move(*c));
  }
  return out;
}

// Stops at the first condition that does not fit. The empty result means "fits", and toPredicate
// relies on that.
std::string unfitCondition(const FilterConditions& conditions, const xbase::TableSchema& schema) {
  for (const auto& c : conditions) {
    const xbase::FieldDef* f = schema.find(c.field);
    if (!f) return "there is no field " + c.field;
    if (!kindFits(c.kind, f->type)) {
      const char* kind = c.kind == ValueKindOf::Text ? "a text" : c.kind == ValueKindOf::Date ? "a date" : "a number";
      return "the field " + c.field + " is not " + kind;
    }
  }
  return {};
}

std::optional<xbase::Predicate> toPredicate(const FilterConditions& conditions, const xbase::TableSchema& schema) {
  if (!unfitCondition(conditions, schema).empty()) return std::nullopt;
  std::vector<xbase::Predicate> parts;
  for (const auto& c : conditions) {
    xbase::CompareOp op = c.bound == Bound::AtLeast ? xbase::CompareOp::Ge : xbase::CompareOp::Le;
    switch (c.kind) {
      case ValueKindOf::Text:
        parts.push_back(xbase::Predicate::compare(c.field, op, xbase::Value::character(c.text), true));
        break;
      case ValueKindOf::Date:
        parts.push_back(xbase::Predicate::compare(c.field, op, xbase::Value::ofDate(c.date)));
        break;
      case ValueKindOf::Number:
        parts.push_back(xbase::Predicate::compare(c.field, op, xbase::Value::numeric(c.number)));
        break;
    }
  }
  return xbase::Predicate::allOf(std::move(parts));
}

}  // namespace data
