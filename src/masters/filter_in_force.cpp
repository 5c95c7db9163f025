/*
 * Sets filters on cursors and remembers their conditions in one static map shared by all callers.
 * The key is the cursor's address, so an entry left behind by a closed cursor could be found by a
 * later one at that address.
 */
#include "masters/filter_in_force.h"

#include <map>

#include "xbase/cursor.h"

namespace masters {
namespace {

std::map<const xbase::Cursor*, calllog::FilterConditions>& book() {
  static std::map<const xbase::Cursor*, calllog::FilterConditions> kept;
  return kept;
}

}  // namespace

bool setFilterInForce(xbase::Cursor& table, const calllog::FilterConditions& conditions) {
  // Filter and entry go first, so a failed conversion leaves neither.
  table.clearFilter();
  book().erase(&table);
  if (conditions.empty()) return true;
  auto p = calllog::toPredicate(conditions, table.schema());
  if (!p) return false;
  table.setFilter(std::move(*p));
  book()[&table] = conditions;
  return true;
}

void noteFilterInForce(const xbase::Cursor& table, const calllog::FilterConditions& conditions) {
  // Empty conditions are never stored.
  if (conditions.empty()) book().erase(&table);
  else book()[&table] = conditions;
}

calllog::FilterConditions filterInForce(const xbase::Cursor& table) {
  auto it = book().find(&table);
  if (it == book().end() || !table.hasFilter()) return {};
  return it->second;
}

void forgetFilterInForce(const xbase::Cursor& table) { book().erase(&table); }

}  // namespace masters
