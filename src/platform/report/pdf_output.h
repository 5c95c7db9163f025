// The PDF output: draws a laid-out document into a PDF file with its title, creator and subject
// in the document information. The file is written beside its target and renamed over it, so a
// failed run leaves any earlier file as it was.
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

// Appends an update to a complete PDF that replaces its document information dictionary
// (title, creator, subject, producer, creation date). Empty when the PDF's trailer cannot be read.
QByteArray withDocumentInfo(const QByteArray& pdf, const PdfInfo& info);

}  // namespace report
