// Progress dialog and callback of a report run.
#include "platform/report/run_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

RunProgress::RunProgress(const ReportRequest& request) : callback_(request.progress) {
  if (!request.showProgress || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  dialog_ = std::make_unique<QProgressDialog>(request.parent);
  dialog_->setWindowTitle(QStringLiteral("Report Progress"));
  dialog_->setLabelText(QStringLiteral("Preparing the report..."));
  dialog_->setCancelButtonText(QStringLiteral("Cancel"));
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(300);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setRange(0, 0);
}

RunProgress::~RunProgress() = default;

bool RunProgress::step(const QString& text, int value, int maximum, int page, int pages) {
  if (callback_ && !callback_(page, pages)) return false;
  if (!dialog_) return true;
  if (dialog_->maximum() != maximum) dialog_->setRange(0, maximum);
  dialog_->setLabelText(text);
  dialog_->setValue(value);  // a window-modal dialog lets events through here, the Cancel click too
  return !dialog_->wasCanceled();
}

bool RunProgress::laidOut(int page) {
  return step(QStringLiteral("Preparing page %1").arg(page), 0, 0, page, 0);
}

bool RunProgress::output(int page, int pages) {
  return step(QStringLiteral("Page %1 of %2").arg(page).arg(pages), page, pages, page, pages);
}

bool RunProgress::rows(int rows) {
  return step(QStringLiteral("%1 rows written").arg(rows), 0, 0, rows, 0);
}

void RunProgress::finish() {
  if (dialog_) dialog_->reset();
  dialog_.reset();
}

}  // namespace report
