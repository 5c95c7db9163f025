// The data-file scan and repair behind callward-scan: per table it checks the header (its
// lengths against the field descriptors), the record count against the file size, the
// end-of-file marker, the memo file and every memo pointer, the contents of the date, number
// and logical fields, and the structural index (cdx_check.h). What a save, pack or copy killed
// midway leaves (records past the count, an index update in its journal, files under their
// temporary names) is named apart, as a leftover: the next writer mends it, and a table with
// leftovers only is sound. A table held by another workstation is named as in use, not as a
// problem.
//
// With repair the table is taken exclusively; its files are copied aside (NAME.dbf.bak, ...)
// before the first change. The repair mends wrong length fields from the descriptors, what a
// killed writer left, the count and end marker from the file size, a missing or unreadable memo
// file (made anew and empty, every memo pointer cleared) and damaged memo pointers (cleared),
// and rebuilds a damaged or missing index from the tags the program defines for the table, else
// from the tag definitions still readable. Each report says what was mended, what was lost and
// what is left for the user to do.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "xbase/index_api.h"

namespace xbase {

struct TableScan {
  std::string table;                  // file name, "zlog.dbf"
  std::vector<std::string> problems;  // plain words, one per problem
  std::vector<std::string> leftovers; // what an interrupted save, pack or copy left, for the next writer
  std::vector<std::string> repairs;   // what the repair mended, one per change
  std::string keptAside;              // the copies of the files as they were ("zlog.dbf.bak, ...")
  std::vector<std::string> lost;      // what the repair could not keep (memo text, index tags)
  std::vector<std::string> unrepaired;  // what the repair could not mend, and what to do about it
  std::string inUse;                  // held by another workstation: what was not done; no problem
  bool skipped = false;               // not checked at all (open exclusively elsewhere)
};

// The tags the program defines for a table, by file name ("zlog.dbf"); empty for a table it
// does not define.
using DefinedTags = std::function<std::vector<TagDef>(const std::string& fileName)>;

struct ScanOptions {
  bool repair = false;
  DefinedTags definedTags;  // unset: every index is rebuilt from its own tag definitions
};

TableScan scanTable(const std::string& dbfPath, const ScanOptions& options);
inline TableScan scanTable(const std::string& dbfPath, bool repair) { return scanTable(dbfPath, ScanOptions{repair, {}}); }
// Every table file (*.dbf in any case) of the folder, in name order, and for each file a killed
// pack or copy left without its table (NAME.dbf.new~) an entry of that name.
std::vector<TableScan> scanFolder(const std::string& folder, const ScanOptions& options);
inline std::vector<TableScan> scanFolder(const std::string& folder, bool repair) {
  return scanFolder(folder, ScanOptions{repair, {}});
}
// "zlog.dbf: ..." lines of a scan: problems, leftovers, the copies kept aside, "repaired: ...",
// "lost: ...", "not repaired: ...", then the in-use note.
std::vector<std::string> reportLines(const TableScan& scan);

}  // namespace xbase
