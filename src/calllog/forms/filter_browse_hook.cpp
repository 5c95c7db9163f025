// The entry form's hook to the log filter browse (see filter_browse_hook.h).
#include "calllog/forms/filter_browse_hook.h"

namespace calllog {
namespace {

FilterBrowse& installed() {
  static FilterBrowse browse;
  return browse;
}

}  // namespace

void setFilterBrowse(FilterBrowse browse) { installed() = std::move(browse); }

const FilterBrowse& filterBrowse() { return installed(); }

}  // namespace calllog
