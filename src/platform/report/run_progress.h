// The progress of a report run as the user sees it: a progress dialog under the caller's window
// that advances page by page (with a Cancel button), and the caller's own callback.
#pragma once
#include <memory>

#include <QString>

#include "platform/report/report_runner.h"

class QProgressDialog;

namespace report {

class RunProgress {
 public:
  explicit RunProgress(const ReportRequest& request);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // Each returns false when the user cancelled.
  bool laidOut(int page);              // pagination: page begun
  bool output(int page, int pages);    // printing or writing: page done
  bool rows(int rows);                 // spreadsheet rows written
  void finish();

 private:
  bool step(const QString& text, int value, int maximum, int page, int pages);
  ProgressFn callback_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace report
