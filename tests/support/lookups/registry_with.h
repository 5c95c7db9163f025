// A registry of just the subsystems a test needs, each given by its `registerAll`:
//   formbase::Registry r = testsupport::registryWith(lookups::registerAll, maintenance::registerAll);
#pragma once
#include "formbase/core/registry.h"

namespace testsupport {

template <class... Register>
formbase::Registry registryWith(Register... add) {
  formbase::Registry r;
  (add(r), ...);
  return r;
}

}  // namespace testsupport
