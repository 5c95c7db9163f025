// The way back from a damaged table: every message about a damaged or unreadable table, memo
// or index file names the file and ends with this advice. Standard library only.
#pragma once
#include <exception>
#include <string>

namespace app_core {

inline constexpr const char* kRepairAdvice = "Use System > Scan and Repair Data Files";

// `text` with the advice after it (once) when `damaged`; as it is otherwise.
std::string withRepairAdvice(std::string text, bool damaged = true);
// An error's words as the user reads them: the table engine's words about a damaged file end
// with the advice.
// `then` follows the engine's words, before the advice.
std::string engineErrorText(const std::exception& e, const std::string& then = {});

}  // namespace app_core
