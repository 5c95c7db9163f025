/*
 * Keeps one filter and order per table as a row of `dfilter`, and puts them back on a cursor.
 * Writer and readers form the row's name through savedFilterName, so they agree on its spelling.
 * The conditions are stored as expression text, parsed back by readSavedFilter and turned into a
 * predicate by applySavedFilter only when the cursor's fields are known. A missing `dfilter` is an
 * ordinary outcome, told by false or nullopt.
 */
#include "data/saved_filter.h"

#include "data/catalogue.h"
#include "data/filter_expression.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace data {
namespace {

std::string dfilterPath(const std::string& programFolder) {
  return xbase::findFileNoCase(programFolder, table("dfilter").fileName());
}

// The row by its exact name, the cursor left on it or at eof. A handful of rows: a scan needs no
// index that may be missing.
bool findRow(xbase::Cursor& c, const std::string& name) {
  for (c.first(); !c.eof(); c.skip(1))
    if (xbase::textEquals(c.text("table1").bytes, name)) return true;
  return false;
}

}  // namespace

// "ZLOG  " becomes "Zlog". The cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string savedFilterName(std::string_view table) {
  std::string name = xbase::lowerAscii(xbase::rtrim(table));
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

bool blankSavedFilter(const std::string& programFolder, std::string_view table) {
  std::string path = dfilterPath(programFolder);
  if (path.empty()) return false;
  auto c = xbase::Cursor::open(path, "dfilter");
  if (!findRow(*c, savedFilterName(table))) return false;
  c->replaceText("filter1", "");  // unbuffered: written at once under the record lock
  return true;
}

bool savefilt(xbase::DataSession& session, const std::string& programFolder) {
  xbase::Cursor* current = session.selected();
  if (!current) return false;
  std::string alias = current->alias();
  bool blanked = blankSavedFilter(programFolder, xbase::stemOf(xbase::fileNameOf(current->path())));
  session.select(alias);
  return blanked;
}

bool writeSavedFilter(const std::string& programFolder, std::string_view table, const FilterInForce& state) {
  std::string path = dfilterPath(programFolder);
  if (path.empty()) return false;
  std::string name = savedFilterName(table);
  auto c = xbase::Cursor::open(path, "dfilter");
  // Row buffering holds the name, filter and order back until the one commit, so a new row is not
  // written piece by piece.
  c->setBuffering(xbase::Buffering::Row);
  if (!findRow(*c, name)) {
    c->appendBlank();
    c->replace("table1", xbase::Value::character(name));
  }
  c->replaceText("filter1", filterExpression(state.conditions));
  c->replace("order1", xbase::Value::character(state.order));
  c->commit();
  return true;
}

std::optional<SavedFilterRow> readSavedFilter(const std::string& programFolder, std::string_view table) {
  std::string path = dfilterPath(programFolder);
  if (path.empty()) return std::nullopt;
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto c = xbase::Cursor::open(path, "dfilter", ro);
  if (!findRow(*c, savedFilterName(table))) return std::nullopt;
  SavedFilterRow row;
  row.state.order = xbase::rtrim(c->text("order1").bytes);
  const std::string stored = c->memo("filter1").bytes;
  // When both readings fail, the row is still returned with its order, marked filterIgnored, and
  // `why` keeps the reason from this first reading.
  std::optional<FilterConditions> conditions = readFilterExpression(stored, &row.why);
  if (!conditions) conditions = decodeConditions(stored);  // a row in the line form of earlier versions
  if (conditions) {
    row.state.conditions = std::move(*conditions);
    row.why.clear();
  } else {
    row.filterIgnored = true;
  }
  return row;
}

bool applySavedFilter(xbase::Cursor& cursor, const FilterInForce& state, std::string* why) {
  std::string order = xbase::rtrim(state.order);
  bool known = false;
  // An order naming a tag the table lacks, or an empty one, falls back to stored order instead of
  // reaching setOrder.
  for (const auto& t : cursor.tags()) known = known || xbase::equalsNoCase(t.name, order);
  cursor.setOrder(known ? order : "");
  // The former filter goes before the new one is tried, so a false return leaves the cursor
  // unfiltered but already in the saved order.
  cursor.clearFilter();
  if (state.conditions.empty()) return true;
  auto p = toPredicate(state.conditions, cursor.schema());
  if (!p) {
    if (why) *why = unfitCondition(state.conditions, cursor.schema());
    return false;
  }
  cursor.setFilter(std::move(*p));
  return true;
}

}  // namespace data
