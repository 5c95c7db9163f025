// The log reports' openers (see registrations.h).
#include "reports/forms/registrations.h"

#include "formbase/core/registry.h"
#include "reports/forms/selzlog2_selection.h"
#include "reports/forms/selzlog_selection.h"
#include "reports/forms/selworkf_selection.h"

namespace reports {

void registerAll(formbase::Registry& r) {
  r.add("selzlog", formbase::formOpener(kLogReportName, [](const formbase::FormContext& c, QWidget* parent) {
          return launchLogReport(c, parent);
        }));
  r.add("selzlog2", formbase::formOpener(kLogLabelName, launchLogLabels));
  r.add("selworkf", formbase::formOpener(kStatusReportName, openStatusReport));
  // The log form's "Print Reports": the selection over the ranges it set, until it closes.
  r.add(kPresetLogReportAction, [](const formbase::LaunchContext& c) {
    if (auto form = openLogReport(c.form, c.parent)) form->exec();
  });
}

}  // namespace reports
