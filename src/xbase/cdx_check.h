// The index check and repair that the scan program runs: every page of every tag reached once,
// sibling links consistent, keys in order, each interior key the largest under its child, one
// key per record (deleted records included until the pack; per record meeting the FOR
// condition), each key equal to its expression on its record, the free-page list sound.
// Repair rebuilds the index from its own tag definitions. Problems come tag by tag, each tag's
// records in record order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "xbase/index_api.h"

namespace xbase {

// Problems found in the structural index of the table at dbfPath, in plain words; empty when
// the index is sound or the table has none. Reads the table's records straight from the file.
// An update an interrupted save left in the index's journal is read as the next writer will
// find it: laid over the index, its records' keys left to the mend; `leftovers` (when given)
// gets a line saying so.
std::vector<std::string> checkIndex(const std::string& dbfPath, std::vector<std::string>* leftovers = nullptr);
// Rebuilds the index of the table at dbfPath from the tag definitions it holds (the table must
// not be in use). Throws Corrupt when the definitions themselves cannot be read.
void repairIndex(const std::string& dbfPath);

// The tag definitions of an index file that can still be read, in the directory's order, each
// one's key formed on `schema`; the names of the tags whose definitions cannot be read or used
// go to `lost`. Throws Corrupt when not even the tag directory can be read.
std::vector<TagDef> readableTagDefs(const std::string& cdxPath, const TableSchema& schema,
                                    std::vector<std::string>* lost);

// The same over an index file and records the caller supplies. Tags are checked one by one on
// a few threads, each tag's keys computed a chunk of records at a time, so memory stays bounded
// however large the table.
std::vector<std::string> checkIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                        const RecordRangeScan& scan, uint32_t recordCount,
                                        std::vector<std::string>* leftovers = nullptr);

}  // namespace xbase
