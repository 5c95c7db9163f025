/*
 * Rewrites a table in two hops: from the original to newfile in the data folder, then from newfile
 * over the original's path. Both hops go through checkedCopy, which compares the live record count
 * before it renames. Engine errors end up in convertToLegacy, which tells the user and returns
 * false.
 */
#include "data/table_conversion.h"

#include <memory>

#include "app_core/repair_advice.h"
#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {
namespace {



// Copies `source` in the older format to a work table in `folder`, checks its record count and
// renames it over `target`.
void checkedCopy(xbase::Cursor& source, const std::string& target, uint32_t expected) {
  std::string folder = folderPrefixOf(target);
  std::string work = joinPath(folder, freshWorkTableName(folder) + ".dbf");
  try {
    source.copyTo(work, xbase::TableVariant::Legacy);
    {
      // The check has a block of its own, so its cursor is closed before the file is renamed.
      xbase::OpenOptions ro;
      ro.readOnly = true;
      auto check = xbase::Cursor::open(work, {}, ro);
      if (liveCount(*check) != expected)
        throw xbase::XbaseError(xbase::ErrorCode::Io, "The copy of the table is incomplete");
    }
    renameTableOver(work, target);
  } catch (...) {
    deleteTableFiles(work);
    throw;
  }
}

}  // namespace

bool convertToLegacy(const std::string& selfile, const Folders& folders, app_core::UserIo& io) {
  // Trailing blanks are cut, so a box holding only spaces counts as no table.
  std::string path = xbase::rtrim(selfile);
  if (path.empty() || !xbase::fileExists(path)) {
    io.showAndWait("Can not find that table");
    return false;
  }
  try {
    xbase::OpenOptions ex;
    ex.exclusive = true;
    auto original = xbase::Cursor::open(path, {}, ex);  // nobody writes it while it is converted
    // Field types are checked before anything is written, so a refusal leaves an earlier newfile
    // as it was.
    for (const auto& f : original->schema().fields())
      if (!xbase::legacyCanHold(f.type))
        throw xbase::XbaseError(xbase::ErrorCode::Unsupported,
                                "Field " + f.name + " is of a type a 2.6 data file can not hold");
    uint32_t live = liveCount(*original);
    std::string newfile = joinPath(folders.data, "newfile.dbf");
    checkedCopy(*original, newfile, live);
    {
      xbase::OpenOptions ro;
      ro.readOnly = true;
      // The second hop is measured against the original's count too, so a record lost in either
      // hop is noticed.
      auto copy = xbase::Cursor::open(newfile, "newfile", ro);
      checkedCopy(*copy, path, live);
    }
    original->close();
  } catch (const xbase::XbaseError& e) {
    if (e.code() == xbase::ErrorCode::InUse || e.code() == xbase::ErrorCode::Locked)
      io.showAndWait("That table is in use - it was not changed");
    else
      io.showAndWait(app_core::engineErrorText(e, " - the table was not changed"));
    return false;
  }
  io.showAndWait("File Repaired");
  return true;
}

}  // namespace data
