// Where the run finds things: every table at `cfsysdrv` + `cfi` + its file name, the markers and
// per-workstation files in the program folder. A stored folder setting keeps its stored form; a
// backslash in it is read as "/", trailing blanks do not count, and a blank one means the current
// folder. Standard library only.
#pragma once
#include <string>
#include <string_view>

namespace shell {

class Settings;

// A stored folder setting as a path prefix: trailing blanks dropped, "\" read as "/", ending in
// "/" unless empty.
std::string folderPrefix(std::string_view stored);
// The program folder's prefix (`cfsysdrv`); empty: the current folder.
std::string programFolder(const Settings& settings);
// The data folder's prefix: `cfsysdrv` + `cfi`. A `cfi` that is an absolute path names its folder
// by itself, since a prefix in front of it would name another folder.
std::string dataFolder(const Settings& settings);
// The folder a folder setting names ("cfv", "cfz"), as `dataFolder` reads `cfi`; a blank or
// missing one is the data folder.
std::string settingFolder(const Settings& settings, std::string_view name);
// A folder prefix and a file name: "data/" + "zlog.dbf"; an empty prefix gives the bare name.
std::string inFolder(std::string_view prefix, std::string_view file);
// The path of a table of the data folder, by file name ("zlog.dbf").
std::string tablePath(const Settings& settings, std::string_view fileName);

// --- marker files: only their presence counts; all share one extension ---
std::string markerPath(std::string_view folderPrefix, std::string_view marker);  // "maxk" -> ".../maxk.mrk"
bool markerExists(std::string_view folderPrefix, std::string_view marker);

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
