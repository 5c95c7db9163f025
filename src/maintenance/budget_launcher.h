// The launcher `getbuex2`: the accounts of the folder that `acctloc` names, else the data
// folder's active accounts, else a message.
#pragma once
#include <string>
#include <string_view>

namespace lookups {
struct LookupContext;
}

namespace maintenance {

inline constexpr const char* kNoAccountingData =
    "Incorrect Data Location for Accounting Data-Please change in System Variables";

// The accounting folder's prefix from `filesel`: its trailing blanks dropped, a backslash added
// unless it ends in one, cut to 45 characters, read by the data folder's path rules, and ending
// in one separator. Not put under the program folder.
std::string accountingFolder(std::string_view filesel);

void getbuex2(lookups::LookupContext& ctx, const std::string& binding);

}  // namespace maintenance
