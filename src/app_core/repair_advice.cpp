#include "app_core/repair_advice.h"

namespace app_core {

std::string withRepairAdvice(std::string text, bool damaged) {
  if (!damaged || text.find(kRepairAdvice) != std::string::npos) return text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  if (!text.empty() && text.back() != '.' && text.back() != ')') text += '.';
  return text.empty() ? kRepairAdvice : text + " " + kRepairAdvice;
}

}  // namespace app_core
