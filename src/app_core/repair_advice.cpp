/*
 * Appends the repair advice to messages about damaged files, at most once per text;
 * engineErrorText decides from the error code whether it applies.
 */
#include "app_core/repair_advice.h"

#include "xbase/error.h"

namespace app_core {

std::string withRepairAdvice(std::string text, bool damaged) {
  if (!damaged || text.find(kRepairAdvice) != std::string::npos) return text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  if (!text.empty() && text.back() != '.') text += '.';
  return (text.empty() ? std::string() : text + " ") + kRepairAdvice + ".";
}

std::string engineErrorText(const std::exception& e, const std::string& then) {
  const auto* x = dynamic_cast<const xbase::XbaseError*>(&e);
  // Exceptions from outside the table engine leave x null and never get the advice.
  return withRepairAdvice(e.what() + then, x && x->code() == xbase::ErrorCode::Corrupt);
}

}  // namespace app_core
