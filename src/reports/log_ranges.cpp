/*
 * Holds the table of From/To ranges over the log and turns a set of their values into one filter.
 * The functions that fill in defaults and logRangeFilter walk the same table through logRanges, so
 * a range added in build reaches them all. Values travel in a map keyed by variable name, and a
 * name missing from it falls back to its range's default when the filter is made.
 */
#include "reports/log_ranges.h"

namespace reports {
namespace {

using formbase::range;
using xbase::Value;

const char* const kPickHint = "Press F10 or RIGHT MOUSE CLICK to select";
const char* const kF10Hint = "Press F10 to select";

// The stem, not the field, names the pair: "home" gives mhome5 and ehome5 for the field phone2.
// launcherSets and printReportsRanges spell such names out, so a changed stem must be changed
// there too.
std::string from(const char* stem) { return std::string("m") + stem + "5"; }
std::string to(const char* stem) { return std::string("e") + stem + "5"; }

std::vector<formbase::Range> build() {
  auto upper = [](const char* caption, const char* field, const char* stem, int width) {
    return range(caption, field, from(stem), to(stem)).text(width).picker(kPickHint);
  };
  auto date = [](const char* caption, const char* field, const char* stem) {
    return range(caption, field, from(stem), to(stem)).date();
  };
  // The twelve blanks match the mask's length, 3 + 1 + 3 + 1 + 4. The To default is a parameter
  // because the two phones differ in it.
  auto phone = [](const char* caption, const char* field, const char* stem, const char* toDefault) {
    return range(caption, field, from(stem), to(stem))
        .text(12)
        .asStored()
        .masked("999-999-9999")
        .defaults(Value::character(std::string(12, ' ')), Value::character(toDefault))
        .picker(kPickHint);
  };
  return {
      upper("Route", "route", "route", 7),
      date("Date Taken", "date", "date").picker(kF10Hint, false),  // F10, no right click
      date("Completed", "dated", "datec"),
      upper("Road Name", "rdname", "rdname", 32),
      upper("Township", "twp", "twp", 3),
      upper("W.O. #", "wonumber", "wonum", 16),
      upper("Last Name", "lname", "lname", 15),
      phone("Work Phone", "phone", "phone", "ZZZ-ZZZ-ZZZZ"),
      phone("Home Phone", "phone2", "home", "999-999-9999"),
      upper("Work Code", "opno", "opno", 3),
      range("Work Code Number", "opcode", "mopcode5", "eopcode5").number(0, 9999.999, "9999.999").picker(kPickHint),
      upper("Taken By", "takeby", "takeby", 30),
      upper("Department", "dept", "dept", 30),
      upper("Assign To", "who", "who", 30),
      upper("Priority", "priority", "priority", 30),
      upper("Company", "cname", "cname", 40),
      // One character typed, though the bounds hold three.
      range("Pos. Feedback", "posfeed", "mpos5", "epos5").text(1).defaults(Value::character("   "), Value::character("ZZZ")),
      date("Date Due", "datedue", "due"),
  };
}

// The launchers set every pair but the form's own Home Phone and Pos. Feedback.
bool launcherSets(const formbase::Range& r) { return r.fromVar != "mhome5" && r.fromVar != "mpos5"; }

}  // namespace

// Built on the first call and kept to the program's end, so callers may hold the reference.
const std::vector<formbase::Range>& logRanges() {
  static const std::vector<formbase::Range> all = build();
  return all;
}

// Gives 32 entries, two for each of 16 pairs. The two pairs left out do not change the filter,
// since logRangeFilter puts in the same defaults.
RangeValues launcherDefaults() {
  RangeValues v;
  for (const auto& r : logRanges())
    if (launcherSets(r)) {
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
  // The launcher's values hold no home phone pair, so this adds one, which makes 34 entries; Pos.
  // Feedback alone stays out.
  narrow("mhome5", "ehome5", phone2);
  return v;
}

xbase::Predicate logRangeFilter(const RangeValues& values) {
  // Only a missing name brings in the default; a value present in the map is used as it is, even a
  // blank one.
  auto bound = [&](const std::string& var, const Value& fallback) {
    auto it = values.find(var);
    return it == values.end() ? fallback : it->second;
  };
  std::vector<xbase::Predicate> parts;
  for (const auto& r : logRanges()) parts.push_back(r.comparison(bound(r.fromVar, r.fromDefault), bound(r.toVar, r.toDefault)));
  return xbase::Predicate::allOf(std::move(parts));
}

}  // namespace reports
