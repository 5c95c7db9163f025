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

// The byte of a table file that every open of the table locks, shared by a shared open and
// exclusively by an exclusive open or the in-use test (the engine's lock scheme).
constexpr uint64_t kOpenLockByte = 0x7FFFFFFF;

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

std::string indexFileOf(const std::string& dbfPath) {
  size_t slash = dbfPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : dbfPath.substr(0, slash + 1);
  std::string base = withoutExtension(dbfPath).substr(folder.size());
  return xbase::findFileNoCase(folder, base + ".cdx");
}

}  // namespace

int RemCdx(const std::string& path) {
  if (!xbase::fileExists(path)) return -1;
  std::unique_ptr<xbase::FileHandle> f;
  try {
    f = xbase::openFile(path, xbase::OpenMode::ReadWrite);
    if (!f->tryLock(kOpenLockByte, 1, xbase::LockKind::Exclusive)) return -1;
    uint8_t flags = 0;
    if (f->readAt(28, &flags, 1) != 1) return -1;
    flags = uint8_t(flags & ~1u);
    f->writeAt(28, &flags, 1);
    f->sync();
  } catch (const xbase::XbaseError&) {
    return -1;
  }
  // Still holding the lock: nobody opens the table between the flag and the file.
  std::string cdx = indexFileOf(path);
  if (!cdx.empty()) std::remove(cdx.c_str());
  return 0;
}

std::vector<std::string> delwork(const Folders& folders) {
  std::vector<std::string> kept;
  for (const auto& name : filesIn(folders.data)) {
    if (!isLeftoverTableFile(name)) continue;
    std::string path = joinPath(folders.data, name);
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
