// The conditions of the filter a browse dialog or a saved row put on a cursor, kept beside the
// cursor by the form that owns it, because the cursor's predicate cannot be read back as
// conditions: "Browse/Previous Filter" and the closing of a browse dialog save them into the
// table's row of `dfilter`. A cursor whose filter was dropped since has none.
#pragma once
#include <string>
#include <string_view>

#include "data/filter_conditions.h"

namespace xbase {
class Cursor;
}

namespace data {

class KeptFilter {
 public:
  // Puts the conditions on the cursor as its filter (none: no filter) and keeps them. False, and
  // no filter, when a condition names a field the table lacks.
  bool set(xbase::Cursor& table, const FilterConditions& conditions);
  // Drops the cursor's filter and the kept conditions.
  void clear(xbase::Cursor& table);
  // Keeps the conditions of a filter already put on the cursor from them (none: forgets).
  void note(FilterConditions conditions) { conditions_ = std::move(conditions); }
  // The kept conditions; none when the cursor has no filter now.
  FilterConditions inForce(const xbase::Cursor& table) const;
  // The row of `name` ("zlog", "rdmast") in `dfilter` of the program folder gets the filter and
  // order in force on the cursor. False when there is no `dfilter` (nothing is created); engine
  // errors are thrown.
  bool save(const std::string& programFolder, std::string_view name, const xbase::Cursor& table) const;

 private:
  FilterConditions conditions_;
};

}  // namespace data
