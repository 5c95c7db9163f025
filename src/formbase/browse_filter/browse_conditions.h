// The conditions of a browse filter's "Browse/New Filter": the condition always present, then,
// for each From/To range, a bound only where it differs from its open value: a From that is not
// blank, empty or the range's low default, a To other than its default. A To cleared to blanks
// keeps only blank values, an emptied To date only empty dates. Bounds enter as values.
#pragma once
#include <vector>

#include "data/filter_conditions.h"
#include "formbase/selection.h"

namespace formbase {

class Variables;

data::FilterConditions newFilterConditions(const data::FilterConditions& always,
                                              const std::vector<Range>& ranges,
                                           const Variables& vars);

}  // namespace formbase
