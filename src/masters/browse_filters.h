// The three browse filters of the master files as declarations on the browse-filter base.
#pragma once
#include "masters/browse_filter.h"

namespace masters {

BrowseFilterSpec brsroadSpec();    // road sections, "Rdmast"
BrowseFilterSpec brsznameSpec();   // constituents, "Zname"
BrowseFilterSpec brsmoptbSpec();   // work codes, "Moptab"

}  // namespace masters
