/*
 * Reads each From/To pair out of the form's variables and appends the bounds it finds to a copy of
 * the fixed conditions, keeping nothing between calls.
 */
#include "formbase/browse_filter/browse_conditions.h"

#include "formbase/core/variables.h"
#include "xbase/value.h"

namespace formbase {

using data::Bound;
using data::FilterCondition;

namespace {

// An empty string counts as blank too.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

data::FilterConditions newFilterConditions(const data::FilterConditions& always,
                                              const std::vector<Range>& ranges,
                                              const Variables& vars) {
  data::FilterConditions out = always;
  for (const Range& r : ranges) {
    // An unset variable takes the range's own default, so an untouched number range compares equal
    // below and adds no bound.
    auto from = vars.get(r.fromVar).value_or(r.fromDefault);
    auto to = vars.get(r.toVar).value_or(r.toDefault);
    switch (r.kind) {
      case RangeKind::UpperText:
      case RangeKind::Text:
        if (!blank(from.text)) out.push_back(FilterCondition::text_(r.field, Bound::AtLeast, from.text));
        // The blank test is separate so that a blank To still adds its bound when the default is
        // itself blank.
        if (!xbase::textEquals(to.text, r.toDefault.text) || blank(to.text))
          out.push_back(FilterCondition::text_(r.field, Bound::AtMost, to.text));
        break;
      case RangeKind::Date:
        if (!from.date.empty()) out.push_back(FilterCondition::date_(r.field, Bound::AtLeast, from.date));
        if (to.date != r.toDefault.date) out.push_back(FilterCondition::date_(r.field, Bound::AtMost, to.date));
        break;
      case RangeKind::Number:
        // With defaults 0 and 999, entries of 0 and 50 add only the upper bound, 50.
        if (from.number != r.fromDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtLeast, from.number));
        if (to.number != r.toDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtMost, to.number));
        break;
    }
  }
  return out;
}

}  // namespace formbase
