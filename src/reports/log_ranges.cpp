#include "reports/log_ranges.h"

namespace reports {
namespace {

using xbase::Value;

Value blanks(int n) { return Value::character(std::string(size_t(n), ' ')); }
Value zs(int n) { return Value::character(std::string(size_t(n), 'Z')); }
Value text(const char* s) { return Value::character(s); }
Value noDate() { return Value::ofDate(xbase::Date{}); }
Value lastDate() { return Value::ofDate(xbase::Date::fromYmd(2099, 12, 31)); }

std::vector<LogRange> build() {
  using K = RangeKind;
  auto upper = [](const char* caption, const char* field, const char* var, int width) {
    return LogRange{caption, field, std::string("m") + var + "5", std::string("e") + var + "5", K::UpperText,
                    blanks(width), zs(width), true};
  };
  auto date = [](const char* caption, const char* field, const char* var) {
    return LogRange{caption, field, std::string("m") + var + "5", std::string("e") + var + "5", K::Date,
                    noDate(), lastDate(), true};
  };
  return {
      upper("Route", "route", "route", 7),
      date("Date Taken", "date", "date"),
      date("Completed", "dated", "datec"),
      upper("Road Name", "rdname", "rdname", 32),
      upper("Township", "twp", "twp", 3),
      upper("W.O. #", "wonumber", "wonum", 16),
      upper("Last Name", "lname", "lname", 15),
      {"Work Phone", "phone", "mphone5", "ephone5", K::Text, blanks(12), text("ZZZ-ZZZ-ZZZZ"), true},
      {"Home Phone", "phone2", "mhome5", "ehome5", K::Text, blanks(12), text("999-999-9999"), false},
      upper("Work Code", "opno", "opno", 3),
      {"Work Code", "opcode", "mopcode5", "eopcode5", K::Number, Value::numeric(0), Value::numeric(9999.999), true},
      upper("Taken By", "takeby", "takeby", 30),
      upper("Department", "dept", "dept", 30),
      upper("Assign To", "who", "who", 30),
      upper("Priority", "priority", "priority", 30),
      upper("Company", "cname", "cname", 40),
      {"Pos. Feedback", "posfeed", "mpos5", "epos5", K::UpperText, blanks(3), text("ZZZ"), false},
      date("Date Due", "datedue", "due"),
  };
}

}  // namespace

const std::vector<LogRange>& logRanges() {
  static const std::vector<LogRange> all = build();
  return all;
}

RangeValues launcherDefaults() {
  RangeValues v;
  for (const auto& r : logRanges())
    if (r.launcherSets) {
      v[r.fromVar] = r.fromDefault;
      v[r.toVar] = r.toDefault;
    }
  return v;
}

RangeValues allRangeDefaults() {
  RangeValues v;
  for (const auto& r : logRanges()) {
    v[r.fromVar] = r.fromDefault;
    v[r.toVar] = r.toDefault;
  }
  return v;
}

RangeValues printReportsRanges(const std::string& cname, const std::string& lname, const std::string& phone,
                               const std::string& phone2) {
  RangeValues v = launcherDefaults();
  auto narrow = [&](const char* from, const char* to, const std::string& value) {
    v[from] = Value::character(value);
    v[to] = Value::character(value);
  };
  narrow("mcname5", "ecname5", cname);
  narrow("mlname5", "elname5", lname);
  narrow("mphone5", "ephone5", phone);
  narrow("mhome5", "ehome5", phone2);
  return v;
}

xbase::Predicate logRangeFilter(const RangeValues& values) {
  auto bound = [&](const std::string& var, const Value& fallback) {
    auto it = values.find(var);
    return it == values.end() ? fallback : it->second;
  };
  std::vector<xbase::Predicate> parts;
  for (const auto& r : logRanges())
    parts.push_back(xbase::Predicate::betweenTyped(r.field, bound(r.fromVar, r.fromDefault), bound(r.toVar, r.toDefault),
                                                   r.fromDefault, r.toDefault, r.kind == RangeKind::UpperText));
  return xbase::Predicate::allOf(std::move(parts));
}

}  // namespace reports
