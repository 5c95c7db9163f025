// Writing one table of the demo data: made under a work name and renamed into place once
// complete, so a failure never leaves a half-made table under its own name; a table already
// there is never touched.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
}

namespace data {

using DemoRow = std::vector<std::pair<std::string, xbase::Value>>;

// Appends and commits one record; a memo field takes the row's text.
void addDemoRow(xbase::Cursor& c, const DemoRow& row);
// Throws xbase::XbaseError when the table cannot be made.
void makeDemoTable(const std::string& folder, const TableDef& def, const std::function<void(xbase::Cursor&)>& fill);
// A table of the family's modules (catalogue_family.h) with these rows.
void makeDemoFamilyTable(const std::string& folder, const std::string& table, const std::vector<DemoRow>& rows);

}  // namespace data
