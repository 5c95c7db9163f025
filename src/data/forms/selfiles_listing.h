// The table listing `selfiles` without its widgets: the module choice built from the flag fields
// that `filestat` itself has (so a shipped table with other modules works), which rows a choice
// lists, and which layout prints them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "xbase/predicate.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
class TableSchema;
}  // namespace xbase

namespace data {

struct ListingModule {
  std::string caption;  // the entry of "Select Module to Print"
  std::string field;    // its flag field in `filestat`; empty for "All"
  bool all() const { return field.empty(); }
};

// "All" first, then one entry per flag field of the table in field order: every field but
// `tablename`, `descript` and `skipit` that holds one character or a logical. A flag of the
// family's known modules takes the module's caption, any other the field's name in proper case.
std::vector<ListingModule> listingModules(const xbase::TableSchema& filestat);

// "All": the rows whose `skipit` is not "Y"; a module: the rows flagged "Y" for it, `skipit`
// notwithstanding.
xbase::Predicate listingFilter(const ListingModule& module, const xbase::TableSchema& filestat);
// "filestat" for "All", "filest1" for a module.
std::string listingLayout(const ListingModule& module);
// What the layouts read besides the table: `selmod`, the choice's caption.
std::map<std::string, xbase::Value> listingVariables(const ListingModule& module);
// Steps 1 to 3 of a run: records marked deleted hidden, `tablename` order, the choice's filter,
// first row.
void prepareListing(xbase::Cursor& filestat, const ListingModule& module);

}  // namespace data
