// A note written after a box on its line ("days", "character").
#pragma once
#include <string>

#include "formbase/form_fields.h"

namespace masters {

formbase::WidgetSlot noteAfter(const std::string& binding, const std::string& text);

}  // namespace masters
