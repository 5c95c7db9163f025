// `savefilt`: blanks the saved filter of a table in the workstation's `dfilter` when a record of
// that table is added, keeping its saved order. No `dfilter`, or no row for the table: nothing
// happens and nothing is created.
#pragma once
#include <string>
#include <string_view>

namespace xbase {
class DataSession;
}

namespace calllog {

// The row name of a table in `dfilter`: its name in proper case ("zlog" -> "Zlog").
std::string savedFilterName(std::string_view table);

// Blanks the filter of the row of `table` ("zlog", "rdmast") in `dfilter` of the program folder.
// True when a row was blanked. Engine errors (a damaged or locked `dfilter`) are thrown.
bool blankSavedFilter(const std::string& programFolder, std::string_view table);

// The callers' form: acts on the session's selected table, which is selected again afterwards.
bool savefilt(xbase::DataSession& session, const std::string& programFolder);

}  // namespace calllog
