// A table that cannot be had because one of the program's own forms holds it is refused with the
// name of the form to close; "another workstation" is kept for the other programs. Standard
// library only.
#pragma once
#include <string>

#include "app_core/user_io.h"

namespace app_core {

// "Close the ZLOG-Callward form first" when one of the program's own forms holds the table (as
// `io` knows its forms); otherwise `elsewhere`.
std::string inUseRefusal(const UserIo& io, const std::string& tablePath, const std::string& elsewhere);

}  // namespace app_core
