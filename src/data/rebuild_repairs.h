// The data repairs the index rebuild makes between the pack and the tag build: log phones
// written with "/", a blank problem text filled from the notes, a blank quantity rule of a work
// code. Each pass writes only the records it changes.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace xbase {
class Cursor;
}

namespace data {

// "555/123-4567" and "555-123/4567" -> "555-123-4567": a "/" as the 4th or the 8th character
// makes the dashed form of characters 1-3, 5-7 and 9-12. Anything else: nullopt (left alone).
std::optional<std::string> dashedPhone(std::string_view phone);

// `zlog`: phones written with "/" are dashed; a blank `callinst` gets the first 60 characters of
// `notes`. Returns the count of records changed.
uint32_t repairLog(xbase::Cursor& zlog);
// `moptab`: a blank `roadcalc` becomes "LENGTH". Returns the count of records changed.
uint32_t repairWorkCodes(xbase::Cursor& moptab);

}  // namespace data
