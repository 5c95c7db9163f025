// RemCdx: the index flag cleared under the table's exclusive open lock, then the index file
// removed while that lock is still held.
#include <cstdio>
#include <memory>

#include "data/data_cleanup.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/lock_scheme.h"
#include "xbase/table_files.h"

namespace data {

int RemCdx(const std::string& path) {
  if (!xbase::fileExists(path)) return -1;
  std::unique_ptr<xbase::FileHandle> f;
  try {
    f = xbase::openFile(path, xbase::OpenMode::ReadWrite);
    if (!f->tryLock(xbase::kOpenLockByte, 1, xbase::LockKind::Exclusive)) return -1;
    uint8_t flags = 0;
    if (f->readAt(28, &flags, 1) != 1) return -1;
    flags = uint8_t(flags & ~1u);
    f->writeAt(28, &flags, 1);
    f->sync();
  } catch (const xbase::XbaseError&) {
    return -1;
  }
  // Still holding the lock: nobody opens the table between the flag and the file.
  std::string cdx = xbase::findCompanion(path, ".cdx");
  if (!cdx.empty()) std::remove(cdx.c_str());
  return 0;
}

}  // namespace data
