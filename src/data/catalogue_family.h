// The tables of the family's other modules (signs, culverts, guardrails, work sheets, projects,
// parts inventory, vehicles, receivables, accounting) as far as this system's lookups, reports and
// programs read and write them: the fields they name, at the widths those modules fix where they
// are known, and the tags they order by.
// The modules own the tables and their indexes; these definitions let the tests and the demo
// data folder make tables the lookups can fill.
#pragma once
#include <string_view>
#include <vector>

#include "data/catalogue.h"

namespace data {

const std::vector<TableDef>& familyTables();
const TableDef* findFamilyTable(std::string_view name);  // case-insensitive; null when absent

}  // namespace data
