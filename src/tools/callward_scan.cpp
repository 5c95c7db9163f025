// callward-scan DATA_FOLDER [--repair]: checks every table of a data folder (xbase/scan.h) and
// prints one line per problem, and one per leftover of an interrupted save, pack or copy (which
// the next writer mends, so a table with leftovers only is sound); in a data folder of this
// system it also names the catalogue's tables that are not there and every log number that
// stands on more than one call. A table held by another workstation is named as in use, not
// counted. --repair mends what it can, each table taken exclusively and its files copied aside
// first, and says what it mended, what was lost and what is left to do; a damaged index of a
// catalogue table is rebuilt with the catalogue's tags.
// Exit status: 0 when every table is sound (after --repair: when everything found was mended),
// 1 otherwise, 2 on bad usage.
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
    auto scans = xbase::scanFolder(folder, xbase::ScanOptions{repair, data::definedTags});
    size_t problems = 0, left = 0, inUse = 0;
    for (const auto& s : scans) {
      problems += s.problems.size();
      left += !s.unrepaired.empty();
      inUse += !s.inUse.empty();
      for (const auto& line : xbase::reportLines(s)) std::printf("%s\n", line.c_str());
    }
    for (const auto& name : data::missingDataTables(folder)) {
      ++problems;
      std::printf("%s: missing from the data folder\n", name.c_str());
      if (repair) {
        ++left;
        std::printf("%s: not repaired: restore it from a backup of the data folder\n", name.c_str());
      }
    }
    // Log numbers held twice are left for the archive or the retrieval to finish; each line says so.
    for (const auto& line : data::repeatedLogNumberLines(folder)) {
      ++problems;
      left += repair;
      std::printf("%s\n", line.c_str());
    }
    std::string summary = counted(scans.size(), "table", "tables") + " checked, " +
                          (problems ? counted(problems, "problem", "problems") : std::string("no problems")) + " found";
    if (inUse) summary += ", " + counted(inUse, "table", "tables") + " in use elsewhere";
    if (repair && problems)
      summary += left ? "; " + counted(left, "table still needs", "tables still need") + " attention (see \"not repaired\")"
                      : "; every problem found was repaired";
    std::printf("%s\n", summary.c_str());
    return (repair ? left : problems) ? 1 : 0;
  } catch (const xbase::XbaseError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
}
