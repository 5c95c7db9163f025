// The eighteen From/To ranges of the log browses over `zlog`, with the defaults each browse opens
// with, and the filters they make: `brszlog` applies every bound the user changed from its
// default; `brszlog2`'s New Filter keeps vendor number at least 0 and only the bounds that differ
// from its defaults. A bound left at its default filters nothing, so a last name beginning with
// "É" or a negative work-code number is not lost above "ZZZ" or below 0. Both are comparisons,
// never text run as code.
#pragma once
#include <string>
#include <vector>

#include "data/filter_conditions.h"
#include "formbase/core/range.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace calllog {

// In the forms' order: route, road name, township, completed, date taken, date due, W.O. #,
// last name, company, work phone, home phone, work code (both parts: the number part has no
// caption of its own), priority, department, assigned to, taken by, log number. The range
// variables are "m" + stem + "9" and "e" + stem + "9"; captions, boxes' widths and pickers are
// the dialogs'. `brszlog` opens at the defaults of browseRanges(), `brszlog2` at those of
// filterRanges(); the two lists differ in nothing else.
const std::vector<formbase::Range>& browseRanges();
const std::vector<formbase::Range>& filterRanges();

// The bounds of one open browse dialog, one pair per range of the lists above.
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
data::FilterConditions newFilterConditions(const LogBounds& b);

}  // namespace calllog
