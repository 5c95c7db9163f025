// A copy of the current record as a new record of the same table: every field, the memos
// included (their text, in blocks of the copy's own). The copy becomes current.
#pragma once

namespace xbase {
class Cursor;
}

namespace data {

// Nothing is appended when the cursor stands on no record; false then.
bool appendCopyOfCurrent(xbase::Cursor& c);

}  // namespace data
