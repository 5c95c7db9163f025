// The order of two values of one kind, the one comparison behind filters, expressions and the
// report and label sorts: text byte-wise with the shorter side padded with blanks, numbers, dates
// with the time of day after them (an empty date before every date), logical false before true.
// Callers that compare upper-cased text upper-case both sides first.
#pragma once
#include <optional>

#include "xbase/value.h"

namespace xbase {

// <0, 0, >0 as `a` orders against `b`; nothing for values of unlike kinds or a null.
std::optional<int> compareValues(const Value& a, const Value& b);

}  // namespace xbase
