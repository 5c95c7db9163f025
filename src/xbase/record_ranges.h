// Records read straight from a table file by range, so work over every record can be spread
// over threads, each reading its own ranges.
#pragma once
#include <cstdint>

#include "xbase/dbf_header.h"
#include "xbase/file_io.h"
#include "xbase/index_api.h"

namespace xbase {

// Visits records first..last (up to `count`) as they lie in the file, a megabyte at a time;
// stops early where the file ends. The records carry no memo text. `f` and `h` must outlive it.
RecordRangeScan fileRangeScan(FileHandle& f, const DbfHeader& h, uint32_t count);

}  // namespace xbase
