// The write-back of a chosen row: the picker's key rules, then its companion case and hooks,
// into the caller's current record or the run's variables. Every write is checked: a text longer
// than its field is cut to the field, a value of another type or a number that does not fit is
// not written, and a write whose table is not open among the caller's tables (or has no current
// record) writes nothing. Nothing is committed: field writes wait in the caller's buffer.
#pragma once
#include <string_view>

#include "xbase/value.h"

namespace xbase {
class Cursor;
}

namespace lookups {

struct LookupContext;
struct PickerDef;

// "alias.field": replaces the field of the alias's current record at the field's own width.
bool writeField(const LookupContext& ctx, std::string_view binding, const xbase::Value& v);
// Stores into an existing variable at the value's full width; an unknown or dotted name stores nothing.
bool storeVariable(const LookupContext& ctx, std::string_view name, const xbase::Value& v);

// Applies a pick of `row` (the lookup cursor on the chosen record) for `binding`.
void applyPick(const PickerDef& def, const xbase::Cursor& row, LookupContext& ctx, std::string_view binding);

// The companion step alone: the copies of the first companion case that holds for `binding`.
void applyCompanions(const PickerDef& def, const xbase::Cursor& row, LookupContext& ctx, std::string_view binding);

// "Varno" owners keep the log's locations when a road section is picked.
bool ownerIsVarno(const LookupContext& ctx);
// Blank text, zero number, empty date.
bool isBlankValue(const xbase::Value& v);

}  // namespace lookups
