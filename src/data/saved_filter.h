// The rows of the workstation's `dfilter`: one row per table, named for it in proper case
// ("Zlog", "Rdmast"), with the table's filter stored as a filter expression (filter_expression.h)
// and the tag name of its order. The browse dialogs write their table's row when they close, the
// master forms read it back, and adding a record blanks the filter (`savefilt`). Without a
// `dfilter` file nothing is written and nothing is created.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/filter_conditions.h"

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase

namespace data {

// The row name of a table in `dfilter`: its name in proper case ("zlog" -> "Zlog").
std::string savedFilterName(std::string_view table);

// A table's filter and order in force, as the browse dialog leaves them on its cursor.
struct FilterInForce {
  FilterConditions conditions;  // empty: no filter
  std::string order;            // tag name; empty: record order
};

// Writes the row of `table` ("zlog" -> "Zlog"), appending it when there is none. False when the
// program folder has no `dfilter`. Engine errors are thrown.
bool writeSavedFilter(const std::string& programFolder, std::string_view table, const FilterInForce& state);

struct SavedFilterRow {
  FilterInForce state;
  bool filterIgnored = false;  // the saved text could not be read: no filter is applied
  std::string why;             // what could not be read
};
// The row of `table`; nullopt without `dfilter` or without a row.
std::optional<SavedFilterRow> readSavedFilter(const std::string& programFolder, std::string_view table);

// Puts a saved filter and order on a cursor: the filter only when every condition names a field
// of the table with its kind (else the cursor keeps no filter), the order when the table has that
// tag ("Record#" and blank are record order). False when the saved filter had to be ignored;
// `why` then says why.
bool applySavedFilter(xbase::Cursor& cursor, const FilterInForce& state, std::string* why = nullptr);

// `savefilt`: blanks the filter of the row of `table` ("zlog", "rdmast") in `dfilter` of the
// program folder, keeping its saved order; no row: nothing happens. True when a row was blanked.
// Engine errors (a damaged or locked `dfilter`) are thrown.
bool blankSavedFilter(const std::string& programFolder, std::string_view table);

// The callers' form: acts on the session's selected table, which is selected again afterwards.
bool savefilt(xbase::DataSession& session, const std::string& programFolder);

}  // namespace data
