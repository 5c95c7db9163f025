/*
 * Turns the FROM and TO values of a browse dialog into a list of filter conditions. The list
 * starts as a copy of the fixed conditions, and each range then adds at most one lower and one
 * upper bound on its field. An end left at its default usually adds nothing, which keeps the
 * filter short.
 */
#include "masters/browse_conditions.h"

#include "formbase/core/variables.h"
#include "xbase/value.h"

namespace masters {

using calllog::Bound;
using calllog::FilterCondition;

namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

calllog::FilterConditions newFilterConditions(const calllog::FilterConditions& always,
                                              const std::vector<formbase::Range>& ranges,
                                              const formbase::Variables& vars) {
  calllog::FilterConditions out = always;
  for (const formbase::Range& r : ranges) {
    // A variable that was never set counts as the range's default.
    auto from = vars.get(r.fromVar).value_or(r.fromDefault);
    auto to = vars.get(r.toVar).value_or(r.toDefault);
    switch (r.kind) {
      case formbase::RangeKind::UpperText:
      case formbase::RangeKind::Text:
        if (!blank(from.text)) out.push_back(FilterCondition::text_(r.field, Bound::AtLeast, from.text));
        // The upper bound is dropped only when it equals a default that is not blank: an untouched
        // "ZZZ-ZZZ-ZZZZ" adds nothing, but a blanked TO box still adds a condition.
        if (!xbase::textEquals(to.text, r.toDefault.text) || blank(to.text))
          out.push_back(FilterCondition::text_(r.field, Bound::AtMost, to.text));
        break;
      case formbase::RangeKind::Date:
        if (!from.date.empty()) out.push_back(FilterCondition::date_(r.field, Bound::AtLeast, from.date));
        if (to.date != r.toDefault.date) out.push_back(FilterCondition::date_(r.field, Bound::AtMost, to.date));
        break;
      case formbase::RangeKind::Number:
        // With 100 typed in FROM and TO left at its default, only the condition "at least 100" is
        // added.
        if (from.number != r.fromDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtLeast, from.number));
        if (to.number != r.toDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtMost, to.number));
        break;
    }
  }
  return out;
}

}  // namespace masters
