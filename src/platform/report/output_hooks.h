// Seams for the parts of the outputs that wait for a person: the printer dialog, the preview
// window and the desktop's viewer. Tests replace them; the program leaves them empty.
#pragma once
#include <functional>

#include <QString>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace report::hooks {

// Instead of QPrintDialog::exec(): true prints on `printer` as the dialog left it.
using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Instead of QPrintPreviewDialog::exec(): the dialog is set up and may be looked at and closed.
using PreviewHook = std::function<void(QPrintPreviewDialog& dialog)>;
// Instead of QDesktopServices::openUrl() for a written file.
using OpenFileHook = std::function<void(const QString& path)>;

void setPrintDialogHook(PrintDialogHook hook);
void setPreviewHook(PreviewHook hook);
void setOpenFileHook(OpenFileHook hook);

}  // namespace report::hooks
