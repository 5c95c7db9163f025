// Path rules of the data folder and the program folder.
#include "shell/paths.h"

#include <sys/stat.h>

#include "data/catalogue.h"
#include "shell/settings.h"

namespace shell {

std::string folderPrefix(std::string_view stored) {
  std::string p = trimRight(stored);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

std::string programFolder(const Settings& settings) { return folderPrefix(settings.text("cfsysdrv")); }

std::string dataFolder(const Settings& settings) { return settingFolder(settings, "cfi"); }

std::string settingFolder(const Settings& settings, std::string_view name) {
  // One not given (a settings file from before it existed) is the data folder's.
  const std::string stored = settings.text(name);
  if (name != "cfi" && trimRight(stored).empty()) return dataFolder(settings);
  const std::string folder = folderPrefix(stored);
  if (!folder.empty() && folder.front() == '/') return folder;
  return programFolder(settings) + folder;
}

std::string inFolder(std::string_view prefix, std::string_view file) {
  std::string p = folderPrefix(prefix);
  return p + std::string(file);
}

std::string tablePath(const Settings& settings, std::string_view fileName) {
  return inFolder(dataFolder(settings), fileName);
}

std::string markerPath(std::string_view folder, std::string_view marker) {
  return inFolder(folder, data::markerFileName(marker));
}

bool markerExists(std::string_view folder, std::string_view marker) {
  struct stat st {};
  return ::stat(markerPath(folder, marker).c_str(), &st) == 0;
}

FolderEntry dataLocationEntry(std::string_view typed) {
  std::string s = trimRight(typed);
  if (s.empty()) return {true, ""};
  // Several separators at the end count as the one the folder ends in.
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\') &&
         (s[s.size() - 2] == '/' || s[s.size() - 2] == '\\'))
    s.erase(s.size() - 2, 1);
  if (s.back() != '/' && s.back() != '\\') s += '/';
  if (s.size() > kFolderSettingWidth) return {false, {}};
  return {true, s};
}

}  // namespace shell
