// The declaration every program dialog starts from: a utility run behind Continue and Exit, with
// its heading and the lines that explain it, and no pop-up keys. A dialog that differs (boxes,
// pickers, other buttons) sets that after the call.
#pragma once
#include <string>
#include <vector>

#include "formbase/rptform.h"

namespace formbase {

DialogSpec programDialog(std::string name, std::string caption, std::string heading,
                         std::vector<std::string> explanation = {});

}  // namespace formbase
