// `impzlog`'s program: copies the calls of another data folder's log that lie in eight From/To
// ranges into this data folder's log, each with a fresh log number from the log counter, and keeps
// the selection in `kbrfparm` once an import has run to its end. The form gathers the selection
// and calls `importLogRecords`; everything it tells the clerk goes through the UserIo.
#pragma once
#include <cstdint>
#include <string>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace calllog {

// The folder box and the sixteen range values, as `kbrfparm` keeps them.
struct ImportSelection {
  std::string folder;  // `filesel`
  xbase::Date date1, date2;
  std::string rdname1, rdname2, twp1, twp2, route1, route2, project1, project2, logno1, logno2, takeby1,
      takeby2, who1, who2;

  // A blank folder and every range open (blank From, "Z" repeated to the field's width as To,
  // the empty date to 12/31/2099): what a new data folder ships.
  static ImportSelection open();
};

// The first record of `kbrfparm` in the data folder; the open selection when the table or its
// record is missing. Engine errors are thrown.
ImportSelection loadImportSelection(const std::string& dataFolder);
// Writes the selection into the first record of `kbrfparm` (appended when there is none), as one
// commit. False, writing nothing, when the data folder has no `kbrfparm`.
bool saveImportSelection(const std::string& dataFolder, const ImportSelection& selection);

struct ImportOutcome {
  bool ran = false;       // the selection was made: records were (or could have been) appended
  bool completed = false;  // ran to its end; only then is the selection kept
  uint32_t appended = 0;
};

// Append Records. Refused, with a message and nothing changed: no log table in the folder ("ZLOG.DBF
// IS NOT FOUND IN ..."), the data folder itself as source, a source another workstation holds
// exclusively. Otherwise the selected records go through a work table in the data folder, each
// takes the next log number (left-aligned) and all are appended; a counter that gives no number
// leaves the source numbers, refusing a record whose number the log already holds; a counter that
// stays locked stops the numbering there. The count appended is always reported.
ImportOutcome importLogRecords(const std::string& dataFolder, const ImportSelection& selection, app_core::UserIo& io);

// The source folder as the clerk typed it, made a path prefix: trailing blanks removed, a stored
// backslash read as a separator, and a closing separator added.
std::string importSourceFolder(const std::string& folderBox);

}  // namespace calllog
