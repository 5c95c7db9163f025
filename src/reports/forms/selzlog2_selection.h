// Choosing the calls, order and label layout of a run of log labels.
//
// The log label selection `selzlog2` (`LOGLAB`, "Callward File Label Selection"): the calls of the
// log by the seventeen ranges of the log range set, in one of fourteen label orders (several keys
// each, not stored), as one of four label layouts, to the printer, the preview or a PDF file.
// Each output selects the calls afresh into memory and prints over them, an empty selection too;
// the form writes nothing to the data folder.
//
// Like the log report selection the form has no reset of its own: the launcher `selzlog2` sets
// the range variables before opening it, and closing releases them and the two list choices.
#pragma once
#include <memory>
#include <string>

#include "formbase/core/form_context.h"
#include "formbase/selection.h"
#include "reports/log_labels.h"
#include "reports/log_ranges.h"

class QWidget;

namespace report {
class ReportData;
}

namespace reports {

inline const char* const kLogLabelName = "LOGLAB";
inline const char* const kLabelOrderVar = "rpt_srt5";
inline const char* const kLabelTypeVar = "rpt_type5";

class Selzlog2Selection : public formbase::SelectionForm {
  Q_OBJECT
 public:
  explicit Selzlog2Selection(formbase::FormContext context, QWidget* parent = nullptr);
  ~Selzlog2Selection() override;

  RangeValues ranges() const;
  // The result set `mycursor` of the last run; null before the first.
  const LabelSet* mycursor() const { return mycursor_.get(); }

 protected:
  report::ReportData* selectResult() override;
  std::string resultAlias() override { return "mycursor"; }

 private:
  std::unique_ptr<LabelSet> mycursor_;
  std::unique_ptr<report::ReportData> data_;
};

// The launcher `selzlog2`: the sixteen declared pairs at the launcher's defaults, then the form;
// null when the log cannot be opened (the user was told).
std::unique_ptr<Selzlog2Selection> launchLogLabels(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace reports
