/*
 * Declares the From/To ranges of both log browses once and derives everything else from that one
 * declaration. Each entry carries a range with the browse's defaults and, beside it, the filter's
 * defaults; two lists are built from these on first use. A set of bounds pairs with the ranges
 * purely by position, so pair i always belongs to range i of either list. The dialogs start from
 * one of the default sets, change values through their variable names, and hand the bounds back to
 * be turned into a predicate or a list of conditions.
 */
#include "calllog/log_browse_ranges.h"

#include "formbase/core/browse_conditions.h"

#include "xbase/error.h"

namespace calllog {
namespace {

using data::Bound;
using data::FilterCondition;
using formbase::Range;
using xbase::Value;

constexpr const char* kPickerHint = "Press F10 or RIGHT MOUSE CLICK to select";

Value blanks(size_t n) { return Value::character(std::string(n, ' ')); }
Value zs(size_t n) { return Value::character(std::string(n, 'Z')); }
Value txt(const char* s) { return Value::character(s); }

// The stem makes both variable names: "route" gives "mroute9" for the From box and "eroute9" for
// the To box. LogBounds::variable finds a bound by these names.
Range logRange(const char* caption, const char* field, const char* stem) {
  return formbase::range(caption, field, std::string("m") + stem + "9", std::string("e") + stem + "9");
}

// A range with both dialogs' defaults: `brszlog`'s as declared, `brszlog2`'s beside it.
struct BothDefaults {
  Range range;
  Value filterFrom, filterTo;
};

// The order of the entries returned here fixes the index of every range in both lists. Adding or
// moving one shifts the bounds of all later ranges alike, which works because nothing refers to a
// range by number.
std::vector<BothDefaults> declarations() {
  auto upper = [](const char* caption, const char* field, const char* stem, int width) {
    Range r = logRange(caption, field, stem).text(width).picker(kPickerHint);
    return BothDefaults{r, r.fromDefault, r.toDefault};
  };
  // Thirty "Z" in `brszlog2`'s To, fifteen in the browse's.
  auto wideTo = [](const char* caption, const char* field, const char* stem) {
    Range r = logRange(caption, field, stem).text(30).defaults(blanks(30), zs(15)).picker(kPickerHint);
    return BothDefaults{r, blanks(30), zs(30)};
  };
  auto date = [](const char* caption, const char* field, const char* stem) {
    Range r = logRange(caption, field, stem).date();
    return BothDefaults{r, r.fromDefault, r.toDefault};
  };
  // Both dialogs share the mask and the blank From; only the To differs, nines for the browse and
  // "ZZZ-ZZZ-ZZZZ" for the filter.
  auto phone = [](const char* caption, const char* field, const char* stem) {
    Range r = logRange(caption, field, stem)
                  .text(12)
                  .asStored()
                  .masked("999-999-9999")
                  .defaults(blanks(12), txt("999-999-9999"))
                  .picker(kPickerHint);
    return BothDefaults{r, blanks(12), txt("ZZZ-ZZZ-ZZZZ")};
  };
  // The text width is 30, while the filter's default pair for company, given in the list below, is
  // forty characters long.
  Range company = logRange("Company", "cname", "cname").text(30).picker(kPickerHint);
  Range workCode = logRange("", "opcode", "opcode").number(0, 9999.999, "9999.999").picker(kPickerHint);
  // Eight is the length of the picture "9999.999".
  workCode.width = 8;
  Range logNumber = logRange("Log Number", "logno", "logno").text(10).asStored().picker(kPickerHint);
  return {
      upper("Route", "route", "route", 7),
      upper("Road Name", "rdname", "rdname", 32),
      upper("Township", "twp", "twp", 3),
      date("Completed", "dated", "datec"),
      date("Date Taken", "date", "date"),
      date("Date Due", "datedue", "due"),
      upper("W.O. #", "wonumber", "wonum", 16),
      upper("Last Name", "lname", "lname", 15),
      {company, blanks(40), zs(40)},
      phone("Work Phone", "phone", "phone"),
      phone("Home Phone", "phone2", "home"),
      upper("Work Code", "opno", "opno", 3),
      {workCode, workCode.fromDefault, workCode.toDefault},
      wideTo("Priority", "priority", "priority"),
      wideTo("Department", "dept", "dept"),
      wideTo("Assign To", "who", "who"),
      wideTo("Taken By", "takeby", "takeby"),
      {logNumber, logNumber.fromDefault, logNumber.toDefault},
  };
}

// Keeps the order of the ranges, which the functions below depend on when they index both by i.
LogBounds defaultsOf(const std::vector<Range>& ranges) {
  LogBounds b;
  for (const Range& r : ranges) b.bounds.emplace_back(r.fromDefault, r.toDefault);
  return b;
}

}  // namespace

const std::vector<Range>& browseRanges() {
  static const std::vector<Range> ranges = [] {
    std::vector<Range> out;
    for (const BothDefaults& d : declarations()) out.push_back(d.range);
    return out;
  }();
  return ranges;
}

const std::vector<Range>& filterRanges() {
  static const std::vector<Range> ranges = [] {
    std::vector<Range> out;
    // Only the default pair is replaced; `d` is const, so the declared range itself stays as it
    // was.
    for (const BothDefaults& d : declarations()) out.push_back(d.range.defaults(d.filterFrom, d.filterTo));
    return out;
  }();
  return ranges;
}

LogBounds LogBounds::browseDefaults() { return defaultsOf(browseRanges()); }
LogBounds LogBounds::filterDefaults() { return defaultsOf(filterRanges()); }

// Compares names exactly, case included, and returns a reference, so assigning to it changes the
// bound in place. The names are the same in both lists, so browseRanges() serves either kind of
// bounds. `bounds` must hold one pair per range, as the two default makers leave it; a
// default-constructed LogBounds holds none.
Value& LogBounds::variable(const std::string& name) {
  const auto& ranges = browseRanges();
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (name == ranges[i].fromVar) return bounds[i].first;
    if (name == ranges[i].toVar) return bounds[i].second;
  }
  throw xbase::XbaseError(xbase::ErrorCode::NotFound, "No range variable " + name);
}

// The bounds are judged against the defaults in browseRanges(), so they should have begun as
// browseDefaults(). For priority the default To is fifteen "Z" here; the thirty "Z" of the other
// set is a different value.
xbase::Predicate browseFilter(const LogBounds& b) {
  std::vector<xbase::Predicate> parts;
  const auto& ranges = browseRanges();
  for (size_t i = 0; i < ranges.size(); ++i) parts.push_back(ranges[i].comparison(b.bounds[i].first, b.bounds[i].second));
  return xbase::Predicate::allOf(std::move(parts));
}

// The vendor condition goes in first, so the list is never empty, even with each bound at its
// default.
data::FilterConditions newFilterConditions(const LogBounds& b) {
  data::FilterConditions out{FilterCondition::number_("vendorno", Bound::AtLeast, 0)};
  const auto& ranges = filterRanges();
  for (size_t i = 0; i < ranges.size(); ++i) formbase::addChangedBounds(out, ranges[i], b.bounds[i].first, b.bounds[i].second);
  return out;
}

}  // namespace calllog
