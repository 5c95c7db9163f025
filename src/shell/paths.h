// Where the run finds things: every table at `cfsysdrv` + `cfi` + its file name, the markers and
// per-workstation files in the program folder. A stored folder setting keeps its stored form; a
// backslash in it is read as "/", trailing blanks do not count, and a blank one means the current
// folder. Standard library only.
#pragma once
#include <string>
#include <string_view>

#include "app_core/folder_paths.h"

namespace shell {

class Settings;

using app_core::folderPrefix;
using app_core::inFolder;
using app_core::markerExists;
using app_core::markerPath;

// The program folder's prefix (`cfsysdrv`); empty: the current folder.
std::string programFolder(const Settings& settings);
// The data folder's prefix: `cfsysdrv` + `cfi`. A `cfi` that is an absolute path names its folder
// by itself, since a prefix in front of it would name another folder.
std::string dataFolder(const Settings& settings);
// The folder a folder setting names ("cfv", "cfz"), as `dataFolder` reads `cfi`; a blank or
// missing one is the data folder.
std::string settingFolder(const Settings& settings, std::string_view name);
// The path of a table of the data folder, by file name ("zlog.dbf").
std::string tablePath(const Settings& settings, std::string_view fileName);

// --- the Data Location rule of the System Variables form ---
inline constexpr size_t kFolderSettingWidth = 45;
struct FolderEntry {
  bool ok = false;
  std::string stored;  // the setting as it is saved
};
// The typed Data Location as it is saved: letter case kept, trailing blanks dropped, ending in one
// separator (a trailing "/" or "\" counts as one; else "/" is added); blank stays blank, the
// program folder. Refused (ok=false) when the result would not fit the setting's 45 characters.
FolderEntry dataLocationEntry(std::string_view typed);

}  // namespace shell
