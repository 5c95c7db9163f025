// Progress dialog and callback of a report run.
#include "platform/report/run_progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace report {

RunProgress::RunProgress(const ReportRequest& request)
    : callback_(request.progress),
      parent_(request.parent),
      shown_(request.showProgress && qobject_cast<QApplication*>(QCoreApplication::instance())) {}

RunProgress::~RunProgress() = default;

// Made at the first step of a stage, never before: a progress dialog shows itself once its delay
// has passed, and over a printer dialog it would hide that dialog and hold a Cancel meant for
// nothing yet.
QProgressDialog* RunProgress::dialog() {
  if (!shown_) return nullptr;
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    dialog_->setWindowTitle(QStringLiteral("Report Progress"));
    dialog_->setLabelText(QStringLiteral("Preparing the report..."));
    dialog_->setCancelButtonText(QStringLiteral("Cancel"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(300);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setRange(0, 0);
    dialog_->setValue(0);  // its delay counts from here: a long stage shows it, a short one never
  }
  return dialog_.get();
}

bool RunProgress::step(const QString& text, int value, int maximum, int page, int pages) {
  if (callback_ && !callback_(page, pages)) return false;
  QProgressDialog* d = dialog();
  if (!d) return true;
  if (d->maximum() != maximum) d->setRange(0, maximum);
  d->setLabelText(text);
  d->setValue(value);  // a window-modal dialog lets events through here, the Cancel click too
  return !d->wasCanceled();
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
