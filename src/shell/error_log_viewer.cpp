// The error-log viewer.
#include "shell/error_log_viewer.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/error_log.h"

namespace shell {

// Shows the error log's text in a read-only, fixed-width box, filled once on construction and
// again at each show event, so a viewer that was hidden comes back with the entries recorded
// meanwhile.
ErrorLogViewer::ErrorLogViewer(QWidget* parent) : QWidget(parent) {
  setObjectName("app_errorlogviewer");
  setWindowTitle("Error Log");
  auto* layout = new QVBoxLayout(this);
  view_ = new QPlainTextEdit(this);
  view_->setObjectName("errorLogText");
  view_->setReadOnly(true);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(view_);
  resize(640, 360);
  reload();
}

// Replaces the whole text rather than appending to it.
void ErrorLogViewer::reload() { view_->setPlainText(QString::fromStdString(errorLog().text())); }

void ErrorLogViewer::showEvent(QShowEvent* event) {
  reload();
  QWidget::showEvent(event);
}

}  // namespace shell
