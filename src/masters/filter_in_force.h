// The conditions of the filter a browse dialog or a saved row put on a master table's cursor,
// kept beside the cursor because its predicate cannot be read back: "Browse/Previous Filter"
// and the closing of a browse dialog save them. A cursor whose filter was dropped since has none.
#pragma once
#include "calllog/filter_conditions.h"

namespace xbase {
class Cursor;
}

namespace masters {

// Puts the conditions on the cursor as its filter (none: no filter) and keeps them. False, and
// no filter, when a condition names a field the table lacks.
bool setFilterInForce(xbase::Cursor& table, const calllog::FilterConditions& conditions);
// Keeps the conditions of a filter already set from them.
void noteFilterInForce(const xbase::Cursor& table, const calllog::FilterConditions& conditions);
// The kept conditions; empty when the cursor has no filter now.
calllog::FilterConditions filterInForce(const xbase::Cursor& table);
// The cursor is about to close.
void forgetFilterInForce(const xbase::Cursor& table);

}  // namespace masters
