// Names of a table's companion files, and the all-or-nothing installation of new table files
// (pack, copy, create): the new files are written under temporary names, a marker listing the
// renames is made durable, the renames are done, and the marker is removed. A process killed
// before the marker leaves the old table untouched; one killed after it leaves a marker that the
// next open of the table finishes, so a reader never sees a new .dbf beside an old .fpt.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

std::string folderOf(const std::string& path);    // "" for a bare name
std::string fileNameOf(const std::string& path);
std::string stemOf(const std::string& fileName);  // without the last extension
std::string lowerAscii(std::string_view s);
std::string joinFolder(const std::string& folder, const std::string& name);

// The existing companion of a table file with this extension (".fpt", ".cdx"), found without
// regard to case, or "" when there is none.
std::string findCompanion(const std::string& dbfPath, const std::string& ext);
// The path a new companion gets: the existing one, else the table's stem in lower case + ext.
std::string companionPath(const std::string& dbfPath, const std::string& ext);

struct FileSwap {
  std::string temp;    // empty: the target is deleted
  std::string target;
};

// New files are written under their final name + this suffix ("zlog.dbf.new~", "zlog.fpt.new~").
inline constexpr const char* kNewFileSuffix = ".new~";
// What a pack, copy or creation killed before its installation left beside this table under
// the temporary names (its .dbf, .fpt and .cdx + kNewFileSuffix, in the table's letter case or
// in lower case), as full paths; none while a writer is at work on them (it holds its new .dbf
// locked) or while an installation waits to be finished.
std::vector<std::string> leftoverNewFiles(const std::string& dbfPath);
// Removes those files and returns their names; the caller holds the table open, so no pack of
// it can be running.
std::vector<std::string> removeLeftoverNewFiles(const std::string& dbfPath);

// The marker of an installation into this table path (lower-case name + ".swap").
std::string swapMarkerPath(const std::string& dbfPath);
// Flushes the temporaries, writes the marker, renames, removes the marker.
void installFiles(const std::string& dbfPath, const std::vector<FileSwap>& swaps);
// Finishes an installation a killed process left half done; no-op without a marker.
void finishPendingInstall(const std::string& dbfPath);

}  // namespace xbase
