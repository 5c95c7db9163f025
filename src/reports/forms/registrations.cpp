// The log reports' openers (see registrations.h).
#include "reports/forms/registrations.h"

#include "formbase/registry.h"
#include "reports/forms/log_report_form.h"

namespace reports {

void registerAll(formbase::Registry& r) {
  r.add("selzlog", [](const formbase::LaunchContext& c) {
    if (c.raise && c.raise(kLogReportName)) return;  // the open one comes to the front as it is
    if (auto form = launchLogReport(c.form, c.parent); form && c.show) c.show(form.release());
  });
}

}  // namespace reports
