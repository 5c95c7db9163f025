// The progress of a report run as the user sees it: a progress dialog under the caller's window
// that advances page by page (with a Cancel button), and the caller's own callback. Each stage
// (laying out, then output) gets a dialog of its own: finish() closes the one shown, and the next
// step opens a fresh one, so nothing of it stands over a dialog that comes between the stages.
#pragma once
#include <memory>

#include <QString>

#include "platform/report/report_runner.h"

class QProgressDialog;
class QWidget;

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
  QProgressDialog* dialog();
  ProgressFn callback_;
  QWidget* parent_ = nullptr;
  bool shown_ = false;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace report
