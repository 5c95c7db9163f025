// Helpers of the report tests.
#include "support/report_test_support.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "platform/report/layout_parser.h"
#include "support/files.h"

namespace report::testing {

Layout layoutFromText(const std::string& text, const std::string& name) { return parseLayout(text, name); }

std::string pdfText(const std::filesystem::path& pdf, int page) {
  // Page 3 gives " -f 3 -l 3"; zero or less leaves the range out and reads the whole document.
  std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return testsupport::outputOf("pdftotext -layout" + range + " '" + pdf.string() + "' - 2>/dev/null");
}

int pdfPages(const std::filesystem::path& pdf) {
  std::string info = pdfInfo(pdf);
  size_t p = info.find("Pages:");
  // Skips the six characters of "Pages:"; stoi passes over the blanks before the number. Without
  // that label the result is -1.
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

std::string pdfInfo(const std::filesystem::path& pdf) { return testsupport::outputOf("pdfinfo '" + pdf.string() + "' 2>&1"); }

// The first row holds just the sheet's title. Each cell after it reads value|format|type, with |B
// added when bold, as in 'Total'|General|s|B. The value is a Python repr, so a line break inside a
// cell is escaped and cannot split its row.
std::vector<std::vector<std::string>> xlsxRows(const std::filesystem::path& xlsx) {
  // One line a row, cells separated by a unit separator.
  std::string script =
      "import openpyxl,sys\n"
      "wb=openpyxl.load_workbook(sys.argv[1])\n"
      "ws=wb.worksheets[0]\n"
      "print(ws.title)\n"
      "for row in ws.iter_rows():\n"
      "    print('\\x1f'.join(repr(c.value)+'|'+(c.number_format or '')+'|'+c.data_type+('|B' if c.font and c.font.b else '') for c in row))\n";
  std::filesystem::path py = xlsx.parent_path() / "read_xlsx.py";
  FILE* f = fopen(py.c_str(), "w");
  fputs(script.c_str(), f);
  fclose(f);
  // Python's error output is merged in, so a failed script shows up as rows of its message.
  std::string out = testsupport::outputOf("/usr/bin/python3 '" + py.string() + "' '" + xlsx.string() + "' 2>&1");
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
      size_t sep = line.find('\x1f', start);
      // The last cell has no separator after it, so it is stored before the loop ends; an empty
      // line gives one empty cell.
      cells.push_back(line.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
      if (sep == std::string::npos) break;
      start = sep + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string sourceDir() { return CALLWARD_SOURCE_DIR; }

}  // namespace report::testing
