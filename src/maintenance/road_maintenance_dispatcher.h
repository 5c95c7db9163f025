// `kbrmpop`: the dispatcher of the family's road-maintenance tables (work sheets, crews, cost
// table, crew-member master, work files, structure inventories, sign maintenance, work codes).
#pragma once
#include "lookups/dispatch.h"

namespace maintenance {

const lookups::Dispatcher& kbrmpop();

}  // namespace maintenance
