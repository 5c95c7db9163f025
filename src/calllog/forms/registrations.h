// The call log tools' bars of the Maintenance pad: the import, archive, retrieval and the
// work-order change.
#pragma once

namespace formbase {
class Registry;
}

namespace calllog {

void registerForms(formbase::Registry& registry);

}  // namespace calllog
