// The check a report run makes when it loads a layout: every name its expressions read is a
// column of the data, a column of a table related to it under the alias it is named by, one of
// the layout's totals or a variable of the run. A wrong name is said before anything is printed,
// also when the selection is empty and no band would have read it.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "xbase/field.h"

namespace report {

// The schema of the table related to the data under `alias`; null when none is.
using RelatedSchemas = std::function<const xbase::TableSchema*(std::string_view alias)>;

// One message per name the data lacks ("zlog.layout:12: the data has no column nosuch").
// `variables` are the names the run gives the layout besides its columns and totals.
std::vector<std::string> layoutProblems(const Layout& layout, const xbase::TableSchema& data,
                                        const RelatedSchemas& related, const std::vector<std::string>& variables);

}  // namespace report
