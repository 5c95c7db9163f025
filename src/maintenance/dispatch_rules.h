// The settings-driven actions the maintenance dispatchers share: the employee rules A, B and C,
// the equipment, material and structure rules. `cfiemp` and `which_str` belong to the family's
// other modules; where the run has not defined them they read as blank.
#pragma once
#include <string>
#include <string_view>

#include "lookups/dispatch.h"

namespace maintenance {

inline constexpr const char* kEmployeeSelected = "Employee already selected";
inline constexpr const char* kOwnerWithNamePicker = "Telba County Engineer";
inline constexpr const char* kCostTableFile = "Cost Table File";

// A run variable's text without trailing blanks; where the run has no such variable, the setting
// of that name; blank when there is neither.
std::string runText(const lookups::LookupContext& ctx, std::string_view name);

lookups::DispatchAction employeeRuleA(const lookups::LookupContext& ctx);
lookups::DispatchAction employeeRuleB(const lookups::LookupContext& ctx);
lookups::DispatchAction employeeRuleC(const lookups::LookupContext& ctx);
lookups::DispatchAction equipmentRule(const lookups::LookupContext& ctx);
lookups::DispatchAction materialRule(const lookups::LookupContext& ctx);
lookups::DispatchAction structureRule(const lookups::LookupContext& ctx);
// The accounts: the launcher `getbuex2` when `acctloc` may name another folder, else the picker.
lookups::DispatchAction accountRule(const lookups::LookupContext& ctx);
// "cdo": the cost-table picker under the cost table setting, else the item picker.
lookups::DispatchAction costCodeRule(const lookups::LookupContext& ctx);

}  // namespace maintenance
