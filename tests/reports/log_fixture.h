// A small data folder for the log reports' tests: a log whose calls come out of every order
// differently, a road section, and the work tables left in the folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/table_helpers.h"
#include "data/work_table.h"
#include "support/temp_folder.h"

namespace rt {

using th::S;
using xbase::Date;
using xbase::Value;

inline Value D(int y, int m, int d) { return Value::ofDate(Date::fromYmd(y, m, d)); }

struct LogFolder {
  testsupport::TempFolder folder{"logrpt"};
  LogFolder() {
    // Entered out of the selection's order, so the order is the run's doing.
    std::vector<th::RowSpec> rows = {
        {{{"logno", S("5")}, {"cname", S("BETA")}, {"lname", S("ADAMS")}, {"date", D(2024, 3, 1)},
          {"datedue", D(2024, 4, 1)}, {"dated", D(2024, 3, 5)}, {"priority", S("HIGH")}, {"loccode", S("S1")}}},
        {{{"logno", S("2")}, {"cname", S("ALPHA")}, {"lname", S("BAKER")}, {"date", D(2024, 1, 10)},
          {"datedue", D(2024, 2, 1)}, {"dated", D(2024, 1, 12)}, {"priority", S("LOW")}}},
        {{{"logno", S("3")}, {"cname", S("ALPHA")}, {"lname", S("BAKER")}, {"date", D(2024, 2, 10)},
          {"priority", S("HIGH")}, {"dated", D(2024, 2, 12)}}},  // no due date
        {{{"logno", S("4")}, {"cname", S("ALPHA")}, {"lname", S("AARON")}, {"date", D(2024, 1, 20)},
          {"datedue", D(2024, 1, 25)}, {"priority", S("LOW")}}},  // open: no completion date
        // Above every default To bound, or below the default From: listed all the same.
        {{{"logno", S("9")}, {"cname", S("~TILDE")}, {"lname", S("\xC9l\xE9onore")}, {"date", D(2024, 1, 1)}}},
        {{{"logno", S("8")}, {"cname", S("GAMMA")}, {"phone2", S("ABC-123-4567")}, {"opcode", th::N(-5)},
          {"date", D(2024, 1, 1)}}},
        {{{"logno", S("7")}, {"cname", S("GONE")}, {"date", D(2024, 1, 1)}}, true},
    };
    th::makeCatalogueTable(folder.str(), "zlog", rows);
    th::makeCatalogueTable(folder.str(), "rdmast", {{{{"loccode", S("S1")}, {"roadname", S("MILL ROAD")}}}});
  }
  std::vector<std::string> workTables() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder.fs()))
      if (data::isLeftoverTableFile(e.path().filename().string())) out.push_back(e.path().filename().string());
    return out;
  }
};

}  // namespace rt
