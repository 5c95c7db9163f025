// The master files' openers: the Data Entry bars of the users, departments, priorities,
// work codes, townships, mail routes, road classes and surface types;
// the Maintenance bar of the duplicate work code removal.
#pragma once

namespace formbase {
class Registry;
}

namespace masters {

void registerAll(formbase::Registry& registry);

}  // namespace masters
