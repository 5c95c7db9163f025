// Stored folder prefixes and marker files, as every layer reads them. A stored folder setting
// keeps its stored form; a backslash in it is read as "/", trailing blanks do not count, and a
// blank one means the current folder. A marker counts by its presence alone. Standard library
// only.
#pragma once
#include <string>
#include <string_view>

namespace app_core {

// A stored folder setting as a path prefix: trailing blanks dropped, "\" read as "/", ending in
// "/" unless empty.
std::string folderPrefix(std::string_view stored);
// A folder prefix and a file name: "data/" + "zlog.dbf"; an empty prefix gives the bare name.
std::string inFolder(std::string_view prefix, std::string_view file);

// --- marker files: only their presence counts; all share one extension ---
inline constexpr const char* kMarkerExtension = ".mrk";
std::string markerFileName(std::string_view marker);  // "maxk" -> "maxk.mrk"
std::string markerPath(std::string_view folderPrefix, std::string_view marker);  // "maxk" -> ".../maxk.mrk"
bool markerExists(std::string_view folderPrefix, std::string_view marker);

}  // namespace app_core
