// `kbrfidx`, the index rebuild of System > "Index Data Files": for each table of the catalogue in
// a fixed order, the in-use test, the drop of the tags, the pack, the table's repairs and the
// tags built afresh; between two tables the clean-up of leftover work tables. A table open
// anywhere is skipped, and named before the run ends.
#pragma once
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "app_core/user_io.h"

namespace data {

struct RebuildReport {
  std::vector<std::string> skipped;  // display names of the tables in use
  std::vector<std::string> failed;   // display name and what went wrong
  std::vector<std::string> missing;  // display name and the path looked for
  bool folderMissing = false;        // the data folder itself is not there: nothing was done
  std::vector<std::string> leftoversKept;
};

RebuildReport kbrfidx(const Folders& folders, app_core::UserIo& io);

// One table's step by its catalogue name ("zlog", "dfilter", ...), as `kbrfidx` runs it.
void rebuildTable(const Folders& folders, const std::string& name, app_core::UserIo& io, RebuildReport& report);

}  // namespace data
