// The stored form of a saved filter in `dfilter.filter1`: an xBase filter expression, the
// conditions joined by .AND.:
//
//   vendorno>=0 .AND. UPPER(rdname)>="MAIN" .AND. dated<={^2024-02-29} .AND. opcode<=12.5
//
// The reader takes such an expression apart into its conditions; it never evaluates the text.
// It reads what the browse dialogs write and the usual spellings of the same conditions (a date
// as {^yyyy-mm-dd}, {mm/dd/yyyy}, {} for the empty date, CTOD("mm/dd/yyyy") or DTOS(field)
// against "yyyymmdd"; texts in "", '' or [] and joined by +; parentheses around conditions).
// Anything else (another comparison, .OR., a function call, a field alone) makes the whole
// expression unreadable: it is never applied in part.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/filter_conditions.h"

namespace data {

// The expression of the conditions; the empty text for none.
std::string filterExpression(const FilterConditions& conditions);

// The conditions of a stored expression (none for a blank text). nullopt when the text is no
// such expression; `why` then says what could not be read.
std::optional<FilterConditions> readFilterExpression(std::string_view text, std::string* why = nullptr);

}  // namespace data
