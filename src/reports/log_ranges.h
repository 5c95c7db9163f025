// The seventeen From/To ranges over the log that the log report and the log label selections
// share: their variables, kinds, defaults and boxes, and the filter they make. The bounds are
// compared as values; nothing typed into a box becomes filter text.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "formbase/core/range.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace reports {

// Range variables by name ("mroute5", "eroute5", ...).
using RangeValues = std::map<std::string, xbase::Value>;

// The eighteen bound pairs (the work code holds a prefix pair and a number pair), in form order,
// with their boxes' status texts, pickers and masks.
const std::vector<formbase::Range>& logRanges();

// What the launchers set: the sixteen declared pairs.
RangeValues launcherDefaults();
// Every pair at its default: the launcher's pairs and the form's own Home Phone and Pos. Feedback.
RangeValues allRangeDefaults();

// What the log form's "Print Reports" sets: the launcher's pairs, with company, last name, work
// phone and home phone narrowed to the current call's (From and To both its value).
RangeValues printReportsRanges(const std::string& cname, const std::string& lname, const std::string& phone,
                               const std::string& phone2);

// The action id of the log report selection opened over the range variables its caller set
// (no reset), modally: the caller goes on when it closes.
inline const char* const kPresetLogReportAction = "selzlog.preset";

// The calls within every range at once; a variable missing from `values` takes its default, and
// a bound at its default does not filter.
xbase::Predicate logRangeFilter(const RangeValues& values);

}  // namespace reports
