// The family's inventory tables in the demo data folder, from the definitions beside the
// catalogue, with rows at each picker filter's edges: a history sign and one without an ID,
// inactive culverts and bridges, a structure of another kind, counters with leading zeros and
// blanks; the legends and code lists of the sign form, the address-district lists and the option
// tables of the coded records.
#pragma once
#include <string>

namespace data {

// Creates each table that is not there yet; a table already there is never touched. Throws
// xbase::XbaseError when a table cannot be made.
void createDemoInventoryTables(const std::string& dataFolder);

}  // namespace data
