// Helpers of the report tests: layouts from text and the independent readers
// (pdftotext, pdfinfo, openpyxl) run as programs.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/layout.h"

namespace report::testing {

Layout layoutFromText(const std::string& text, const std::string& name = "test.layout");
std::string pdfText(const std::filesystem::path& pdf, int page = 0);  // page 0: all pages
int pdfPages(const std::filesystem::path& pdf);
std::string pdfInfo(const std::filesystem::path& pdf);
// Rows of the first sheet, each cell as Python's repr (so 'text', 12.5, True, datetime(...)).
std::vector<std::vector<std::string>> xlsxRows(const std::filesystem::path& xlsx);
std::string sourceDir();

}  // namespace report::testing
