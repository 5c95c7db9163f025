/*
 * Picks the document for a form's PDF page. A filled name is decided by the local file test alone,
 * and the blank document is looked for only when the name is blank.
 */
#include "calllog/pdf_document.h"

#include <filesystem>

#include "calllog/zlog_record.h"
#include "xbase/file_io.h"
#include "xbase/value.h"

namespace calllog {

bool isLocalRegularFile(const std::string& path) {
  if (path.empty() || path.find("://") != std::string::npos || path.rfind("file:", 0) == 0) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);  // follows links: a link to a device is no file
}

PdfDocument pdfDocumentToShow(const std::string& pdffile, const std::string& programFolder) {
  PdfDocument doc;
  if (isFilled(pdffile)) {
    std::string path = xbase::rtrim(pdffile);
    if (isLocalRegularFile(path)) {
      doc.kind = PdfDocument::File;
      doc.path = path;
    }
    // A filled name that fails the test leaves `kind` at Nothing; there is no fallback to the
    // blank document.
    return doc;
  }
  std::string blank = xbase::findFileNoCase(programFolder, kBlankPdfFile);
  if (!blank.empty() && isLocalRegularFile(blank)) {
    doc.kind = PdfDocument::File;
    doc.path = blank;
  } else {
    doc.kind = PdfDocument::BuiltInBlank;
  }
  return doc;
}

}  // namespace calllog
