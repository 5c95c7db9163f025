// The data repairs the index rebuild makes before the tag build: log phones written with "/",
// a blank problem text filled from the notes, a blank quantity rule of a work code. Each writes
// only a record it changes.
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

// `zlog`, on the current record: a phone written with "/" is dashed; a blank `callinst` gets the
// first 60 characters of `notes`. True when the record was changed (and written).
bool repairLogRecord(xbase::Cursor& zlog);
// `moptab`, on the current record: a blank `roadcalc` becomes "LENGTH".
bool repairWorkCodeRecord(xbase::Cursor& moptab);

}  // namespace data
