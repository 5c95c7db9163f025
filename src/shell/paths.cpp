// Path rules of the data folder and the program folder.
#include "shell/paths.h"

#include "shell/settings.h"

namespace shell {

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

std::string tablePath(const Settings& settings, std::string_view fileName) {
  return inFolder(dataFolder(settings), fileName);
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
