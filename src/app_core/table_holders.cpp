#include "app_core/table_holders.h"

#include <utility>

namespace app_core {
namespace {

TableHolderLookup& lookup() {
  static TableHolderLookup l;
  return l;
}

}  // namespace

void setTableHolderLookup(TableHolderLookup l) { lookup() = std::move(l); }

std::string tableHolder(const std::string& tablePath) { return lookup() ? lookup()(tablePath) : std::string(); }

std::string inUseRefusal(const std::string& tablePath, const std::string& elsewhere) {
  const std::string holder = tableHolder(tablePath);
  return holder.empty() ? elsewhere : "Close the " + holder + " form first";
}

}  // namespace app_core
