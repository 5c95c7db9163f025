// The data-file scan and repair behind callward-scan: per table it checks the header, the record
// count against the file size, the end-of-file marker, every memo pointer and the structural
// index (cdx_check.h). What a save killed midway leaves (records past the count, an index
// update in its journal) is named apart, as a leftover: the next writer mends it, and a table
// with leftovers only is sound. With repair it first mends leftovers as the next writer would
// (Table::recover); for damage it takes the table exclusively, copies its files aside
// (NAME.dbf.bak, ...), sets the count from the file size, restores the end marker, clears memo
// pointers past the memo file and then rebuilds a damaged index from its tag definitions.
#pragma once
#include <string>
#include <vector>

namespace xbase {

struct TableScan {
  std::string table;                  // file name, "zlog.dbf"
  std::vector<std::string> problems;  // plain words, one per problem
  std::vector<std::string> leftovers; // what an interrupted save left, for the next writer to mend
  std::vector<std::string> repairs;   // what the repair did, one per change
  std::vector<std::string> unrepaired;  // what the repair could not mend, and why
  bool skipped = false;               // in use elsewhere: left alone
};

TableScan scanTable(const std::string& dbfPath, bool repair);
// Every table file (*.dbf in any case) of the folder, in name order.
std::vector<TableScan> scanFolder(const std::string& folder, bool repair);
// "zlog.dbf: ..." lines of a scan: problems, then leftovers, then "repaired: ..." lines, then
// what was not mended.
std::vector<std::string> reportLines(const TableScan& scan);

}  // namespace xbase
