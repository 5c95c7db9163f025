// The error-log viewer.
#include "shell/app_errorlogviewer_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/error_log.h"

namespace shell {

// Shows the text of the shared error log in a read-only, fixed-pitch box and copies from it. The
// box holds a snapshot: reload() fetches the whole text again, and runs on construction, on each
// show and when a caller asks. Entries written while the window stays open appear at the next of
// these.
AppErrorlogviewerWindow::AppErrorlogviewerWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("app_errorlogviewer");
  setWindowTitle("Error Log");
  auto* layout = new QVBoxLayout(this);
  view_ = new QPlainTextEdit(this);
  view_->setObjectName("errorLogText");
  view_->setReadOnly(true);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(view_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* copy = buttons->addButton("&Copy", QDialogButtonBox::ActionRole);
  copy->setObjectName("copy");
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName("close");
  layout->addWidget(buttons);
  connect(copy, &QPushButton::clicked, this, [this] {
    QApplication::clipboard()->setText(view_->textCursor().hasSelection() ? view_->textCursor().selectedText()
                                                                          : view_->toPlainText());
  });
  connect(close, &QPushButton::clicked, this, [this] {
    // Inside the workspace the parent is the sub-window, and closing that takes frame and content
    // away together; without one the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else this->close();
  });
  reload();
}

QSize AppErrorlogviewerWindow::sizeHint() const {
  // Wide enough for an entry's line, tall enough for a page of them.
  const QFontMetrics metrics(view_->font());
  return {metrics.horizontalAdvance(QString(110, 'x')) + 40, metrics.lineSpacing() * 28 + 60};
}

void AppErrorlogviewerWindow::reload() { view_->setPlainText(QString::fromStdString(errorLog().text())); }

void AppErrorlogviewerWindow::showEvent(QShowEvent* event) {
  reload();
  QWidget::showEvent(event);
}

}  // namespace shell
