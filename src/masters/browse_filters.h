// The three browse filters of the master files, declarations on the browse-filter dialog; each in
// its own <name>_browse.cpp.
#pragma once
#include "formbase/browse_filter/browse_filter.h"

namespace masters {

formbase::BrowseFilterSpec brsroadSpec();    // road sections, "Rdmast"
formbase::BrowseFilterSpec brsznameSpec();   // constituents, "Zname"
formbase::BrowseFilterSpec brsmoptbSpec();   // work codes, "Moptab"

}  // namespace masters
