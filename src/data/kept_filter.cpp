/*
 * Keeps a condition list in step with a cursor's filter; the cursor decides whether a filter
 * exists, and conditions_ counts only while it does.
 */
#include "data/kept_filter.h"

#include "data/saved_filter.h"
#include "xbase/cursor.h"

namespace data {

bool KeptFilter::set(xbase::Cursor& table, const FilterConditions& conditions) {
  // Cleared first, so that conditions that do not fit leave neither the former filter nor its
  // conditions behind.
  clear(table);
  if (conditions.empty()) return true;
  auto p = toPredicate(conditions, table.schema());
  if (!p) return false;
  table.setFilter(std::move(*p));
  conditions_ = conditions;
  return true;
}

void KeptFilter::clear(xbase::Cursor& table) {
  table.clearFilter();
  conditions_.clear();
}

FilterConditions KeptFilter::inForce(const xbase::Cursor& table) const {
  return table.hasFilter() ? conditions_ : FilterConditions{};
}

bool KeptFilter::save(const std::string& programFolder, std::string_view name, const xbase::Cursor& table) const {
  return writeSavedFilter(programFolder, name, {inForce(table), table.order()});
}

}  // namespace data
