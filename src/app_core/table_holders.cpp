/*
 * Chooses the refusal text for a table in use by asking the user interface which form holds it.
 */
#include "app_core/table_holders.h"

namespace app_core {

std::string inUseRefusal(const UserIo& io, const std::string& tablePath, const std::string& elsewhere) {
  const std::string holder = io.formHolding(tablePath);
  return holder.empty() ? elsewhere : "Close the " + holder + " form first";
}

}  // namespace app_core
