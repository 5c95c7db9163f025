// `dbf26cnv`'s conversion: rewrites one table in the older (2.6-level) format under its own
// name. The table is held exclusively throughout; the converted copy `newfile` is written in the
// data folder and kept there, a second copy is written beside the original and renamed over it
// once its records are counted, so the original is never gone before a checked copy exists.
// Tables with field types the older format cannot hold are refused, naming the field.
#pragma once
#include <string>

#include "data/catalogue.h"
#include "app_core/user_io.h"

namespace data {

// Confirm of the form on the path in its box. True when the table was converted.
bool convertToLegacy(const std::string& selfile, const Folders& folders, app_core::UserIo& io);

}  // namespace data
