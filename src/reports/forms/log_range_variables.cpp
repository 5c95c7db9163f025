// The variables behind the log ranges' boxes (see log_range_variables.h).
#include "reports/forms/log_range_variables.h"

#include "formbase/core/variables.h"

namespace reports {

// Moves the log ranges' bounds between form variables and a map keyed by variable name. On
// reading, a missing or null variable yields its range's default, so both bounds of each range get
// an entry.
RangeValues rangeValuesOf(const formbase::Variables& vars) {
  RangeValues out;
  for (const formbase::Range& r : logRanges())
    for (const auto& [name, fallback] : {std::pair{r.fromVar, r.fromDefault}, std::pair{r.toVar, r.toDefault}}) {
      auto v = vars.get(name);
      out[name] = v && !v->isNull() ? *v : fallback;
    }
  return out;
}

void setRangeVariables(formbase::Variables& vars, const RangeValues& values) {
  // Declares a variable only when set reports failure.
  for (const auto& [name, value] : values)
    if (!vars.set(name, value)) vars.declare(name, value);
}

formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

}  // namespace reports
