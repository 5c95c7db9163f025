/*
 * Builds the one-line message for a table that cannot be used, adding the repair advice only for
 * damage.
 */
#include "app_core/unusable_table.h"

#include "app_core/repair_advice.h"

namespace app_core {

std::string unusableTableText(std::string_view file, std::string_view why, bool damaged) {
  std::string text = "The table " + std::string(file) + " cannot be used: " + std::string(why);
  if (damaged) text += std::string(" - ") + kRepairAdvice;
  return text;
}

}  // namespace app_core
