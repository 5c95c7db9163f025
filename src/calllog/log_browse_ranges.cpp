#include "calllog/log_browse_ranges.h"

#include "xbase/error.h"

namespace calllog {
namespace {

using xbase::Value;

Value blanks(size_t n) { return Value::character(std::string(n, ' ')); }
Value zs(size_t n) { return Value::character(std::string(n, 'Z')); }
Value txt(const char* s) { return Value::character(s); }
Value noDate() { return Value::ofDate({}); }
Value lastDate() { return Value::ofDate(xbase::Date::fromYmd(2099, 12, 31)); }
Value num(double d) { return Value::numeric(d); }

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

const std::vector<LogRange>& logRanges() {
  using K = RangeKind;
  static const std::vector<LogRange> ranges{
      {"route", "route", K::UpperText, blanks(7), zs(7), blanks(7), zs(7)},
      {"rdname", "rdname", K::UpperText, blanks(32), zs(32), blanks(32), zs(32)},
      {"twp", "twp", K::UpperText, blanks(3), zs(3), blanks(3), zs(3)},
      {"dated", "datec", K::Date, noDate(), lastDate(), noDate(), lastDate()},
      {"date", "date", K::Date, noDate(), lastDate(), noDate(), lastDate()},
      {"datedue", "due", K::Date, noDate(), lastDate(), noDate(), lastDate()},
      {"wonumber", "wonum", K::UpperText, blanks(16), zs(16), blanks(16), zs(16)},
      {"lname", "lname", K::UpperText, blanks(15), zs(15), blanks(15), zs(15)},
      {"cname", "cname", K::UpperText, blanks(30), zs(30), blanks(40), zs(40)},
      {"phone", "phone", K::Text, blanks(12), txt("999-999-9999"), blanks(12), txt("ZZZ-ZZZ-ZZZZ")},
      {"phone2", "home", K::Text, blanks(12), txt("999-999-9999"), blanks(12), txt("ZZZ-ZZZ-ZZZZ")},
      {"opno", "opno", K::UpperText, blanks(3), zs(3), blanks(3), zs(3)},
      {"opcode", "opcode", K::Number, num(0), num(9999.999), num(0), num(9999.999)},
      {"priority", "priority", K::UpperText, blanks(30), zs(15), blanks(30), zs(30)},
      {"dept", "dept", K::UpperText, blanks(30), zs(15), blanks(30), zs(30)},
      {"who", "who", K::UpperText, blanks(30), zs(15), blanks(30), zs(30)},
      {"takeby", "takeby", K::UpperText, blanks(30), zs(15), blanks(30), zs(30)},
      {"logno", "logno", K::Text, blanks(10), zs(10), blanks(10), zs(10)},
  };
  return ranges;
}

LogBounds LogBounds::browseDefaults() {
  LogBounds b;
  for (const auto& r : logRanges()) b.bounds.emplace_back(r.browseFrom, r.browseTo);
  return b;
}

LogBounds LogBounds::filterDefaults() {
  LogBounds b;
  for (const auto& r : logRanges()) b.bounds.emplace_back(r.filterFrom, r.filterTo);
  return b;
}

Value& LogBounds::variable(const std::string& name) {
  const auto& ranges = logRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (name == ranges[i].fromVariable()) return bounds[i].first;
    if (name == ranges[i].toVariable()) return bounds[i].second;
  }
  throw xbase::XbaseError(xbase::ErrorCode::NotFound, "No range variable " + name);
}

xbase::Predicate browseFilter(const LogBounds& b) {
  std::vector<xbase::Predicate> parts;
  const auto& ranges = logRanges();
  for (size_t i = 0; i < ranges.size(); ++i)
    parts.push_back(xbase::Predicate::betweenTyped(ranges[i].field, b.bounds[i].first, b.bounds[i].second,
                                                   ranges[i].browseFrom, ranges[i].browseTo,
                                                   ranges[i].kind == RangeKind::UpperText));
  return xbase::Predicate::allOf(std::move(parts));
}

FilterConditions newFilterConditions(const LogBounds& b) {
  FilterConditions out{FilterCondition::number_("vendorno", Bound::AtLeast, 0)};
  const auto& ranges = logRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    const LogRange& r = ranges[i];
    const Value &from = b.bounds[i].first, &to = b.bounds[i].second;
    switch (r.kind) {
      case RangeKind::UpperText:
      case RangeKind::Text:
        if (!isBlank(from.text)) out.push_back(FilterCondition::text_(r.field, Bound::AtLeast, from.text));
        // A To erased to blanks differs from the default, and keeps only blank values.
        if (!xbase::textEquals(to.text, r.filterTo.text) || isBlank(to.text))
          out.push_back(FilterCondition::text_(r.field, Bound::AtMost, to.text));
        break;
      case RangeKind::Date:
        if (!from.date.empty()) out.push_back(FilterCondition::date_(r.field, Bound::AtLeast, from.date));
        if (to.date != r.filterTo.date) out.push_back(FilterCondition::date_(r.field, Bound::AtMost, to.date));
        break;
      case RangeKind::Number:
        if (from.number != r.filterFrom.number) out.push_back(FilterCondition::number_(r.field, Bound::AtLeast, from.number));
        if (to.number != r.filterTo.number) out.push_back(FilterCondition::number_(r.field, Bound::AtMost, to.number));
        break;
    }
  }
  return out;
}

}  // namespace calllog
