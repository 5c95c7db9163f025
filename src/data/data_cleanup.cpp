/*
 * Deletes leftover work tables from the work folder, or from the data folder when no work folder
 * is set, and returns the paths that stayed. Each leftover is opened exclusively, deleted, then
 * closed; when that throws, the error code decides between keeping the table and a second try.
 */
#include "data/data_cleanup.h"

#include <dirent.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {
namespace {

// The whole list is read before delwork deletes anything, so deletions cannot disturb readdir. An
// unreadable folder gives an empty list.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

}  // namespace

std::vector<std::string> delwork(const Folders& folders) {
  std::vector<std::string> kept;
  const std::string& folder = folders.workTables.empty() ? folders.data : folders.workTables;
  for (const auto& name : filesIn(folder)) {
    if (!isLeftoverTableFile(name)) continue;
    std::string path = joinPath(folder, name);
    xbase::OpenOptions exclusive;
    exclusive.exclusive = true;
    try {
      // Held exclusively while its files go, so no report can open it in between.
      auto c = xbase::Cursor::open(path, {}, exclusive);
      bool ok = deleteTableFiles(path);
      c->close();
      if (!ok) kept.push_back(path);
    } catch (const xbase::XbaseError& e) {
      if (e.code() == xbase::ErrorCode::InUse || e.code() == xbase::ErrorCode::Locked) {
        kept.push_back(path);
        continue;
      }
      // Not a readable table (a damaged leftover): the lock test alone decides.
      bool busy = true;
      // busy starts true, so a lock test that itself throws leaves the file kept.
      try {
        busy = xbase::Cursor::inUse(path);
      } catch (const xbase::XbaseError&) {
      }
      if (busy || !deleteTableFiles(path)) kept.push_back(path);
    }
  }
  return kept;
}

}  // namespace data
