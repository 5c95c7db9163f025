// The way back from a damaged table: every message about a damaged or unreadable table, memo
// or index file names the file and ends with this advice. Standard library only.
#pragma once
#include <string>

namespace app_core {

inline constexpr const char* kRepairAdvice = "Use System > Scan and Repair Data Files.";

// `text` with the advice after it (once) when `damaged`; as it is otherwise.
std::string withRepairAdvice(std::string text, bool damaged = true);

}  // namespace app_core
