// Stored folder prefixes and marker files (see folder_paths.h).
#include "app_core/folder_paths.h"

#include <sys/stat.h>

namespace app_core {

std::string folderPrefix(std::string_view stored) {
  std::string p(stored);
  while (!p.empty() && p.back() == ' ') p.pop_back();
  // Done before the slash test below, so a stored "data\" becomes "data/" and does not get a
  // second slash.
  for (char& c : p)
    if (c == '\\') c = '/';
  // An empty prefix must stay empty; adding a slash would turn the current folder into the root.
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

std::string inFolder(std::string_view prefix, std::string_view file) { return folderPrefix(prefix) + std::string(file); }

std::string markerFileName(std::string_view marker) { return std::string(marker) + kMarkerExtension; }

std::string markerPath(std::string_view folder, std::string_view marker) {
  return inFolder(folder, markerFileName(marker));
}

bool markerExists(std::string_view folder, std::string_view marker) {
  struct stat st {};
  // Any failure of stat, not just a missing file, reads as no marker.
  return ::stat(markerPath(folder, marker).c_str(), &st) == 0;
}

}  // namespace app_core
