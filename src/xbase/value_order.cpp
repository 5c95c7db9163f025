// The order of two values (see value_order.h).
#include "xbase/value_order.h"

namespace xbase {

namespace {

bool isDate(const Value& v) { return v.kind == ValueKind::Date || v.kind == ValueKind::DateTime; }

template <class T>
int order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

std::optional<int> compareValues(const Value& a, const Value& b) {
  if (a.kind == ValueKind::Character && b.kind == ValueKind::Character) return textCompare(a.text, b.text);
  if (a.kind == ValueKind::Numeric && b.kind == ValueKind::Numeric) return order(a.number, b.number);
  if (isDate(a) && isDate(b)) {
    // The day decides before the time; the empty date's 0 puts it first.
    if (a.date.julian != b.date.julian) return order(a.date.julian, b.date.julian);
    // A plain Date counts as midnight: it equals a DateTime of that day with 0 milliseconds and
    // lies below one with 1.
    return order(a.kind == ValueKind::DateTime ? a.millis : 0, b.kind == ValueKind::DateTime ? b.millis : 0);
  }
  if (a.kind == ValueKind::Logical && b.kind == ValueKind::Logical) return int(a.logical) - int(b.logical);
  // Two nulls land here as well, so callers must check for a result before using it.
  return std::nullopt;
}

}  // namespace xbase
