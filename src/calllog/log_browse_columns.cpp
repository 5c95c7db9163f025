/*
 * Holds two fixed tables about the fields of the call log: the ordered column list of the filter
 * browse, and a lookup from field name to caption. Both are function-local statics, built at the
 * first call and shared afterwards, so callers get a reference to one column list, while a caption
 * comes back as a copy. The tables are independent and may word the same field differently:
 * `logno` is "Log" in the first and "Log #" in the second, so a new heading has to be changed in
 * each.
 */
#include "calllog/log_browse_columns.h"

#include <cctype>
#include <utility>

namespace calllog {

// The order of the vector is the order of the columns. `notes` stands in it twice, once editable
// and once as a read-only preview of 40 characters, so a field name alone does not identify a
// column.
const std::vector<LogBrowseColumn>& filterBrowseColumns() {
  static const std::vector<LogBrowseColumn> columns = [] {
    std::vector<LogBrowseColumn> c{
        {"cname", "Company"},        {"fname", "First Name"},     {"lname", "Last Name"},
        {"date", "Date"},            {"time", "time"},            {"dated", "Date Complete"},
        {"phone", "Work Phone"},     {"phone2", "Home Phone"},    {"fax", "fax"},
        {"who", "Assigned To"},      {"logno", "Log", false},     {"datedue", "Date Due"},
        {"priority", "Priority"},    {"takeby", "Taken By"},      {"dept", "Dept"},
        {"opno", "."},               {"opcode", "."},             {"opdesc", "Work Code"},
        {"route", "route"},          {"rdname", "rdname"},        {"location", "location"},
        {"invoice", "invoice"},      {"wonumber", "WO Number"},   {"ad1", "ad1"},
        {"ad2", "ad2"},              {"city", "city"},            {"state", "state"},
        {"zip", "zip"},              {"contact", "Last Contact"}, {"notes", "notes"},
        {"notes", "Notes Displayed", false, 40},                  {"email", "E Mail"},
        {"latitude", "latitude"},    {"longitude", "longitude"},
    };
    return c;
  }();
  return columns;
}

// Looks the name up without regard to case by lower-casing a copy and scanning the list. The names
// in the list must therefore be lower case themselves, or they would never match.
std::string logFieldCaption(const std::string& field) {
  static const std::vector<std::pair<std::string, std::string>> kLabels = {
      {"logno", "Log #"},       {"date", "Date"},          {"time", "Time"},
      {"takeby", "Taken by"},   {"dept", "Dept"},          {"who", "Assign To"},
      {"cname", "Company"},     {"phone", "Home"},         {"ext", "Ext"},
      {"phone2", "Work/Cell"},  {"priority", "Priority"},  {"notes", "Message"},
      {"dated", "Complete"},    {"ad1", "Ad1"},            {"city", "City"},
      {"state", "State"},       {"zip", "Zip"},            {"opno", "Work Code"},
      {"opdesc", "Desc"},       {"fname", "First Name"},   {"lname", "Last Name"},
      {"vendorno", "Vendor #"}, {"fax", "Fax"},            {"email", "E-mail"},
      {"route", "Route"},       {"rdname", "Road"},        {"location", "From Loc."},
      {"toloc", "To Loc."},     {"log_point", "Log Pt."},  {"loccode", "Road Sec"},
      {"twp", "Twp"},           {"datedue", "Date Due"},   {"wonumber", "W.O.#"},
      {"callinst", "Problem"},  {"loc2", "Add. Inst."},    {"culv_no", "Culvert"},
      {"bridge", "Bridge"},     {"sign_no", "Sign"},       {"guard_no", "Guard"},
      {"invoice", "Invoice"},   {"payables", "Payables"},  {"receivable", "Receivable"},
      {"actions", "Actions"},   {"contact", "Last Contact"}, {"posfeed", "Positive Feedback?"},
      {"latitude", "Latitude"}, {"longitude", "Longitude"}, {"gpsdate", "GPS Date"},
      {"address", "Physical Address"},
  };
  std::string lower = field;
  // The cast matters where char is signed: a byte above 127 would reach tolower as a negative
  // number, which is undefined.
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& [name, label] : kLabels)
    if (name == lower) return label;
  // An unlisted name comes back exactly as passed, with its capitals, not as the lower-cased copy.
  return field;
}

}  // namespace calllog
