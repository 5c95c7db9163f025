// The variables behind the log ranges' boxes in the log report and label selections: the values
// a run takes from them, and the launchers' setting of them.
#pragma once
#include <vector>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"
#include "reports/log_ranges.h"

namespace formbase {
class Variables;
}

namespace reports {

// The range values as the next run takes them: each variable's value, its default where it has
// none.
RangeValues rangeValuesOf(const formbase::Variables& vars);

// Gives the range variables these values, declaring any that does not exist.
void setRangeVariables(formbase::Variables& vars, const RangeValues& values);

formbase::Variables& variablesOf(const formbase::FormContext& context);

}  // namespace reports
