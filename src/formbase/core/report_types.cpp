// Report types as data (see report_types.h).
#include "formbase/core/report_types.h"

namespace formbase {

// Searches all captions for `name` before trying `defaultName`; the first of duplicate captions
// wins. A PDF without its own layout falls back to `layout`, and orderLayouts is not consulted.
std::string layoutOf(const std::vector<ReportType>& types, const std::string& name, const std::string& defaultName,
                     bool pdf) {
  const ReportType* found = nullptr;
  for (const std::string& wanted : {name, defaultName}) {
    for (const ReportType& t : types)
      if (t.caption == wanted) {
        found = &t;
        break;
      }
    if (found) break;
  }
  if (!found) return {};
  return pdf && !found->pdfLayout.empty() ? found->pdfLayout : found->layout;
}

}  // namespace formbase
