#include "calllog/log_browse_columns.h"

namespace calllog {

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

}  // namespace calllog
