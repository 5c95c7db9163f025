// callward-scan DATA_FOLDER [--repair]: checks every table of a data folder (header, record
// count against the file size, end-of-file marker, memo pointers) and prints one line per
// problem, and one per leftover of an interrupted save (which the next writer mends, so a table
// with leftovers only is sound); in a data folder of this system it also names the catalogue's
// tables that are not there and every log number that stands on more than one call. --repair
// mends what it can, leftovers as the next writer does, each table taken exclusively and its
// files copied aside first for damage. Exit status: 0 when every
// table is sound, 1 when a problem was found, 2 on bad usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/catalogue.h"
#include "data/log_number_check.h"
#include "xbase/error.h"
#include "xbase/scan.h"

namespace {

std::string counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  bool repair = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repair") == 0) repair = true;
    else if (folder.empty()) folder = argv[i];
    else folder.clear(), i = argc;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [--repair]\n", argv[0]);
    return 2;
  }
  try {
    auto scans = xbase::scanFolder(folder, repair);
    size_t problems = 0;
    for (const auto& s : scans) {
      problems += s.problems.size();
      for (const auto& line : xbase::reportLines(s)) std::printf("%s\n", line.c_str());
    }
    for (const auto& name : data::missingDataTables(folder)) {
      ++problems;
      std::printf("%s: missing from the data folder\n", name.c_str());
    }
    for (const auto& line : data::repeatedLogNumberLines(folder)) {
      ++problems;
      std::printf("%s\n", line.c_str());
    }
    std::printf("%s checked, %s found\n", counted(scans.size(), "table", "tables").c_str(),
                problems ? counted(problems, "problem", "problems").c_str() : "no problems");
    return problems ? 1 : 0;
  } catch (const xbase::XbaseError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
