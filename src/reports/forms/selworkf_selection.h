// Choosing the work orders, dates and report of a work-order status report.
//
// The work-order status report selection `selworkf` (`WORPTS`, "Work Order Status Report
// Selection-Callward"): a range of work orders and of transaction dates and one of four status
// reports, to the printer, the preview, a PDF file or a spreadsheet. Every output gathers the
// status table afresh in the data folder (the steps' notices pass in the message window), prints
// it under `begfile` and deletes it, whatever came of the output.
#pragma once
#include <memory>
#include <string>

#include "formbase/core/form_context.h"
#include "formbase/form_user_io.h"
#include "formbase/selection.h"
#include "reports/status_table.h"

class QWidget;

namespace report {
class ReportData;
}

namespace reports {

inline const char* const kStatusReportName = "WORPTS";
inline const char* const kStatusTypeVar = "rpt_type2";

class SelworkfSelection : public formbase::SelectionForm {
  Q_OBJECT
 public:
  explicit SelworkfSelection(formbase::FormContext context, QWidget* parent = nullptr);
  ~SelworkfSelection() override;

  StatusRanges ranges() const;
  // The report table of the output under way (for tests); empty between outputs.
  std::string workTablePath() const { return table_ ? table_->path() : std::string(); }

 protected:
  report::ReportData* selectResult() override;
  void releaseResult() override;
  std::string resultAlias() override { return "begfile"; }

 private:
  formbase::FormUserIo io_;
  std::unique_ptr<StatusTable> table_;
  std::unique_ptr<report::ReportData> data_;
};

// The launcher `selworkf`: the form as it opens, with its own defaults; null when its tables
// cannot be opened (the user was told).
std::unique_ptr<SelworkfSelection> openStatusReport(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace reports
