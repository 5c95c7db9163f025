// Helpers of the master report tests: a data folder with road sections and townships made by the
// test, the routes a PDF prints in their order, and the form at hand with its outputs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formbase/selection.h"
#include "support/temp_folder.h"

namespace mrtest {

// rdmast and town in the catalogue's structure, rows as the tests below describe them.
struct MasterFolder {
  testsupport::TempFolder folder{"mr"};
  std::string dir = folder.str();
  MasterFolder();
  formbase::FormContext context() const;
};

// The demo data folder, as the program makes it at its first start.
struct DemoFolder {
  testsupport::TempFolder folder;
  explicit DemoFolder(const char* name);
  formbase::FormContext context() const;
};

// The route codes ("R1", "r4") of the PDF's text, in the order printed.
std::vector<std::string> routesIn(const std::string& pdfText);

// Clicks the PDF output into `pdf` and gives the file's text (empty when none was written).
std::string printPdf(formbase::SelectionForm& form, const std::string& pdf);

}  // namespace mrtest
