/*
 * Turns the From/To values held in variables into the list of conditions that filters a browse.
 * newFilterConditions copies the fixed conditions, then walks the ranges in order and hands both
 * values of each to addChangedBounds, which appends none, one or two bounds. Nothing is kept
 * between calls, so each list reflects the variables at that moment.
 */
#include "formbase/core/browse_conditions.h"

#include "formbase/core/variables.h"
#include "xbase/value.h"

namespace formbase {

using data::Bound;
using data::FilterCondition;

namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The default as a box `width` characters wide holds it.
bool atCutDefault(const Range& r, const std::string& to) {
  // With a default of "ZZZZZZ" and a width of 3, a To of "ZZZ" counts as untouched. Width 0 or
  // less never matches.
  const std::string& open = r.toDefault.text;
  size_t width = size_t(std::max(r.width, 0));
  return width > 0 && open.size() > width && xbase::textEquals(to, open.substr(0, width));
}

}  // namespace

void addChangedBounds(data::FilterConditions& out, const Range& r, const xbase::Value& from, const xbase::Value& to) {
  switch (r.kind) {
    case RangeKind::UpperText:
    case RangeKind::Text:
      if (!blank(from.text)) out.push_back(FilterCondition::text_(r.field, Bound::AtLeast, from.text));
      // Blank is tested first, so a cleared To adds its bound even if the default is blank too.
      if (blank(to.text) || (!xbase::textEquals(to.text, r.toDefault.text) && !atCutDefault(r, to.text)))
        out.push_back(FilterCondition::text_(r.field, Bound::AtMost, to.text));
      break;
    case RangeKind::Date:
      if (!from.date.empty()) out.push_back(FilterCondition::date_(r.field, Bound::AtLeast, from.date));
      if (to.date != r.toDefault.date) out.push_back(FilterCondition::date_(r.field, Bound::AtMost, to.date));
      break;
    case RangeKind::Number:
      if (from.number != r.fromDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtLeast, from.number));
      if (to.number != r.toDefault.number) out.push_back(FilterCondition::number_(r.field, Bound::AtMost, to.number));
      break;
  }
}

data::FilterConditions newFilterConditions(const data::FilterConditions& always, const std::vector<Range>& ranges,
                                           const Variables& vars) {
  data::FilterConditions out = always;
  for (const Range& r : ranges)
    addChangedBounds(out, r, vars.get(r.fromVar).value_or(r.fromDefault), vars.get(r.toVar).value_or(r.toDefault));
  return out;
}

}  // namespace formbase
