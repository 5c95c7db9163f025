// The family's maintenance and accounting tables in the demo data folder, from the definitions
// beside the catalogue: empty target tables, and lookup tables with rows at each picker filter's
// edges (inactive rows of each kind, items at two locations, an employee whose pay type is
// missing), and an `acctloc` that names a second folder holding every account.
#pragma once
#include <string>

namespace data {

inline constexpr const char* kDemoAccountingFolder = "acct";  // under the demo data folder

// Creates each table that is not there yet; a table already there is never touched. Throws
// xbase::XbaseError when a table cannot be made.
void createDemoFamilyTables(const std::string& dataFolder);

}  // namespace data
