// Paths of a form's tables and markers (see form_context.h).
#include "formbase/form_context.h"

#include <algorithm>

namespace formbase {

std::string joinFolder(const std::string& folder, const std::string& file) {
  std::string f = folder;
  std::replace(f.begin(), f.end(), '\\', '/');
  while (!f.empty() && f.back() == ' ') f.pop_back();
  if (f.empty()) return file;
  if (f.back() != '/') f += '/';
  return f + file;
}

}  // namespace formbase
