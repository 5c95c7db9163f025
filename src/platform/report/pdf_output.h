// The PDF output: draws a laid-out document into a PDF file with its title, creator and subject
// in the document information. The pages are drawn in runs on several threads, each run into a
// PDF of its own, and the runs joined into the file as they come (pdf_parts.h). The file is
// written beside its target and renamed over it, so a failed run leaves any earlier file as it
// was.
#pragma once
#include <string>

#include <QByteArray>
#include <QString>

class QPageLayout;

#include "platform/report/page_model.h"
#include "platform/report/report_runner.h"

namespace report {

struct PdfInfo {
  QString title;
  QString creator;
  QString subject;
};

struct PdfWriteResult {
  bool ok = false;
  bool cancelled = false;
  QString message;
};

// `paper`, when given, in place of the layout's page size and orientation (the pages fit on it).
PdfWriteResult writePdf(const Document& doc, const QString& path, const PdfInfo& info, const ProgressFn& progress = {},
                        const QPageLayout* paper = nullptr);

// The document information dictionary (title, creator, subject, producer, creation date),
// "<< ... >>\n".
QByteArray infoDictionary(const PdfInfo& info);

}  // namespace report
