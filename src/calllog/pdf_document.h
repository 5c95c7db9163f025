// The document the PDF page of a log form shows: the record's `pdffile` when it is filled, but
// only when it names a local regular file (a web address, a device or a folder is never loaded);
// with `pdffile` blank, the blank document BLANKPDF.PDF of the program folder, else the one the
// program carries.
#pragma once
#include <string>

namespace calllog {

struct PdfDocument {
  enum Kind { File, BuiltInBlank, Nothing } kind = Nothing;
  std::string path;  // for File
};

inline constexpr const char* kBlankPdfFile = "BLANKPDF.PDF";

PdfDocument pdfDocumentToShow(const std::string& pdffile, const std::string& programFolder);

// True for a path the page may load: no address with a scheme, and a regular file here.
bool isLocalRegularFile(const std::string& path);

}  // namespace calllog
