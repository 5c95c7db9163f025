// Texts of a page that are not boxes: a note after a box on its line ("days", "character") and a
// bold heading on a line of its own below a box, over the boxes that follow.
#pragma once
#include <string>

#include "formbase/form_declaration.h"

namespace masters {

formbase::WidgetSlot noteAfter(const std::string& binding, const std::string& text);
formbase::WidgetSlot headingAfter(const std::string& binding, const std::string& text);

}  // namespace masters
