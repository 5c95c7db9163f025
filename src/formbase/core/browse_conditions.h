// The conditions of a browse filter's "Browse/New Filter": the condition always present, then,
// for each From/To range, a bound only where it differs from its open value: a From that is not
// blank, empty or the range's low default, a To other than its default. A To cleared to blanks
// keeps only blank values, an emptied To date only empty dates; a To box narrower than its
// default holds it cut, and left so still stands for it. Bounds enter as values.
#pragma once
#include <vector>

#include "data/filter_conditions.h"
#include "formbase/core/range.h"

namespace formbase {

class Variables;

// The conditions of one range's bounds, appended to `out`.
void addChangedBounds(data::FilterConditions& out, const Range& r, const xbase::Value& from, const xbase::Value& to);

// `always`, then the changed bounds of every range as the variables hold them (a missing one at
// its default).
data::FilterConditions newFilterConditions(const data::FilterConditions& always, const std::vector<Range>& ranges,
                                           const Variables& vars);

}  // namespace formbase
