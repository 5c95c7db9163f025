// Which of the program's own forms holds a table open. A table that cannot be had because one of
// them holds it is refused with the name of the form to close, and "another workstation" is kept
// for the other programs. The Qt program answers the question; the programs without widgets ask
// it. Standard library only.
#pragma once
#include <functional>
#include <string>

namespace app_core {

// Gives the caption of the program's form that holds the table at a path open; empty: none.
using TableHolderLookup = std::function<std::string(const std::string& tablePath)>;
void setTableHolderLookup(TableHolderLookup lookup);

// The caption ("ZLOG-Callward") of the program's own form that holds `tablePath` open; empty when
// none does, or nobody answers.
std::string tableHolder(const std::string& tablePath);
// "Close the ZLOG-Callward form first" when one of the program's own forms holds the table;
// otherwise `elsewhere`.
std::string inUseRefusal(const std::string& tablePath, const std::string& elsewhere);

}  // namespace app_core
