// `chgwonum`'s program: changes one work-order number to another in the log and in every table of
// the family's modules that carries one, in the data folder. Either every matching record of every
// present table changes, or, when a table cannot be had or cannot hold the new number, none does.
// A present table without the work-order field it is visited for is skipped, and named to the user.
#pragma once
#include <string>
#include <vector>

#include "app_core/user_io.h"

namespace calllog {

// One table that carries a work-order number, in the order the change visits them.
struct WorkOrderField {
  const char* notice;  // shown before the table is visited; null: none
  const char* table;
  const char* field;
};
const std::vector<WorkOrderField>& workOrderFields();

// Continue. Refuses a blank `from`; asks "Press Y to Confirm" when `to` is already used in any of
// the tables; refuses a `to` some field cannot hold whole, and a table open exclusively or a
// matching record locked elsewhere, naming the table. True when the change was made (the closing
// message then shows both numbers at 16 characters, after a note naming any table skipped).
bool chgwonum(const std::string& dataFolder, const std::string& from, const std::string& to, app_core::UserIo& io);

}  // namespace calllog
