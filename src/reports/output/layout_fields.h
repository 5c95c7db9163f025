// The check a report run makes when it loads a layout: every field a layout's expressions name
// is a column of its data, or of a table related to it under the alias it is named by.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/report/layout.h"
#include "xbase/field.h"

namespace reports {

// One message per expression that names a column the data lacks ("zlog.layout:12: ...").
// `variables` are the names the run gives the layout besides its columns.
std::vector<std::string> layoutFieldProblems(const report::Layout& layout, const xbase::TableSchema& data,
                                             const std::map<std::string, const xbase::TableSchema*>& related = {},
                                             const std::vector<std::string>& variables = {});

// Loads a layout by name (report::findLayout) and checks it; throws report::LayoutError naming
// the missing file or every column the data lacks.
report::Layout loadCheckedLayout(const std::string& name, const xbase::TableSchema& data,
                                 const std::map<std::string, const xbase::TableSchema*>& related = {},
                                 const std::vector<std::string>& variables = {});

}  // namespace reports
