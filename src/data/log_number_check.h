// The scan's check of the log numbers: a log number stands on one call, so one held twice in
// `zlog`, twice in `zloghist` or in both tables (what a stopped archive or retrieval leaves) is
// named for the user. Read-only; a table that cannot be read is left to the table scan.
#pragma once
#include <string>
#include <vector>

namespace data {

// One line per kind of repeat, naming the numbers ("zlog.dbf: log numbers held by more than one
// call: 12, 40"); none when every number stands once.
std::vector<std::string> repeatedLogNumberLines(const std::string& dataFolder);

}  // namespace data
