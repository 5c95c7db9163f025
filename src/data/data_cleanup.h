// Removal of index files and leftover work tables, both through the engine's locks: on Linux a
// file another process holds open can still be rewritten and deleted, so a table in use anywhere
// is found by its open lock and left alone.
#pragma once
#include <string>
#include <vector>

#include "data/catalogue.h"

namespace data {

// `RemCdx(path)`: clears the table's structural-index flag (bit 0 of header byte 28), and only
// then deletes its index file. Returns 0 when the flag was rewritten, -1 when the file is missing,
// cannot be opened for writing or is open anywhere (this process included); in those cases
// nothing is touched, so a table never claims an index that is gone.
int RemCdx(const std::string& path);

// `delwork`: deletes every table of the data folder whose name begins with a digit or "_", with
// its memo file, its structural index and a single-tag index of the same name. A leftover that
// is open anywhere is kept. Returns the paths of the leftovers kept.
std::vector<std::string> delwork(const Folders& folders);

}  // namespace data
