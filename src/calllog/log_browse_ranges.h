// The eighteen From/To ranges of the log browses over `zlog`, with the defaults each browse opens
// with, and the filters they make: `brszlog` applies every bound the user changed from its
// default; `brszlog2`'s New Filter keeps vendor number at least 0 and only the bounds that differ
// from its defaults. A bound left at its default filters nothing, so a last name beginning with
// "É" or a negative work-code number is not lost above "ZZZ" or below 0. Both are comparisons,
// never text run as code.
#pragma once
#include <string>
#include <vector>

#include "calllog/filter_conditions.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace calllog {

enum class RangeKind {
  UpperText,  // field and bounds compared upper-cased
  Text,       // compared as stored (phones, log number) in `brszlog`
  Date,
  Number,
};

struct LogRange {
  const char* field;  // of `zlog`
  const char* stem;   // the range variables are "m" + stem + "9" and "e" + stem + "9"
  RangeKind kind;
  xbase::Value browseFrom, browseTo;  // `brszlog`'s defaults
  xbase::Value filterFrom, filterTo;  // `brszlog2`'s defaults
  std::string fromVariable() const { return std::string("m") + stem + "9"; }
  std::string toVariable() const { return std::string("e") + stem + "9"; }
};
// In the forms' order: route, road name, township, completed, date taken, date due, W.O. #,
// last name, company, work phone, home phone, work code (both parts), priority, department,
// assigned to, taken by, log number.
const std::vector<LogRange>& logRanges();

// The bounds of one open browse dialog, one pair per range of logRanges().
struct LogBounds {
  std::vector<std::pair<xbase::Value, xbase::Value>> bounds;
  static LogBounds browseDefaults();
  static LogBounds filterDefaults();
  // The bound bound to a range variable ("mroute9", "eopcode9"); throws NotFound for another name.
  xbase::Value& variable(const std::string& name);
};

// `brszlog`'s Browse: every bound of the eighteen ranges that is not at its default, inclusive.
xbase::Predicate browseFilter(const LogBounds& b);
// `brszlog2`'s New Filter as its list of conditions.
FilterConditions newFilterConditions(const LogBounds& b);

}  // namespace calllog
