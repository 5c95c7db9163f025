// Which document the PDF page shows: a local regular file only, never an address or a device.
#include "calllog/pdf_document.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/https_server.h"

using calllog::PdfDocument;

TEST(PdfDocument, OnlyALocalRegularFileIsShown) {
  testsupport::TempFolder program("cw_pdf");
  program.touch("doc.pdf", "%PDF-1.4");
  geotest::LocalHttpsServer server;
  struct Case {
    std::string pdffile;
    PdfDocument::Kind kind;
  };
  const Case cases[] = {
      {program.file("doc.pdf"), PdfDocument::File},
      {program.file("doc.pdf") + "   ", PdfDocument::File},
      {program.file("missing.pdf"), PdfDocument::Nothing},
      {program.str(), PdfDocument::Nothing},
      {"/dev/zero", PdfDocument::Nothing},
      {"https://" + server.host() + "/doc.pdf", PdfDocument::Nothing},
      {"file://" + program.file("doc.pdf"), PdfDocument::Nothing},
      {"\\\\server\\share\\doc.pdf", PdfDocument::Nothing},
      {"", PdfDocument::BuiltInBlank},
      {" " + program.file("doc.pdf"), PdfDocument::BuiltInBlank},  // a path not above a blank counts as none
  };
  for (const auto& c : cases) {
    auto d = calllog::pdfDocumentToShow(c.pdffile, program.str());
    EXPECT_EQ(d.kind, c.kind) << c.pdffile;
  }
  if (server.running()) {
    EXPECT_TRUE(server.requests().empty());  // the address was never fetched
  }
  // The blank document of the program folder, found whatever its letter case.
  program.touch("blankpdf.pdf", "%PDF-1.4");
  auto d = calllog::pdfDocumentToShow("", program.str());
  EXPECT_EQ(d.kind, PdfDocument::File);
  EXPECT_EQ(d.path, program.file("blankpdf.pdf"));
}
