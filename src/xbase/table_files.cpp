/*
 * Works out the paths of a table and its companions, and swaps a group of new files in as one
 * step. installFiles turns a list of FileSwap entries into a marker file and then carries the list
 * out. finishPendingInstall reads the same marker back and repeats whatever was not yet done. Both
 * sides, and the search for leftovers, meet through swapMarkerPath, which lowers the file name so
 * that differently spelled paths find one marker. A marker on disk therefore means that the
 * temporary files still belong to an installation.
 */
#include "xbase/table_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/lock_scheme.h"

namespace xbase {
namespace {

// An empty path stands for the current directory, which is what folderOf gives for a bare name.
// Syncing a directory makes the renames and removals in it durable; syncing a file covers its
// contents.
void syncPath(const std::string& path, bool directory) {
  int fd = ::open(path.empty() ? "." : path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return;
  directory ? ::fsync(fd) : ::fdatasync(fd);
  ::close(fd);
}

// A source that is not there is passed over; any other failure throws with the system's error
// text.
void renameOrThrow(const std::string& from, const std::string& to) {
  if (!renameFile(from, to) && errno != ENOENT)
    throw XbaseError(ErrorCode::Io, "Cannot rename " + from + " to " + to + ": " + std::strerror(errno));
}

void runSwaps(const std::vector<FileSwap>& swaps) {
  for (const auto& s : swaps) {
    if (s.temp.empty()) removeFile(s.target);
    else renameOrThrow(s.temp, s.target);
  }
}

}  // namespace

std::string folderOf(const std::string& path) {
  auto p = path.find_last_of('/');
  if (p == std::string::npos) return {};
  // A file directly under the root keeps "/" as its folder, since "" would mean the current
  // directory.
  return p == 0 ? std::string("/") : path.substr(0, p);
}

std::string fileNameOf(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string stemOf(const std::string& fileName) {
  auto p = fileName.find_last_of('.');
  // A dot in first place does not start an extension: "a.b.dbf" gives "a.b", while ".dbf" stays
  // whole.
  return p == std::string::npos || p == 0 ? fileName : fileName.substr(0, p);
}

std::string lowerAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

std::string joinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string findCompanion(const std::string& dbfPath, const std::string& ext) {
  return findFileNoCase(folderOf(dbfPath), stemOf(fileNameOf(dbfPath)) + ext);
}

// With no companion on disk, "Data/Zlog.DBF" and ".fpt" give "Data/zlog.fpt": the folder keeps its
// case.
std::string companionPath(const std::string& dbfPath, const std::string& ext) {
  std::string found = findCompanion(dbfPath, ext);
  if (!found.empty()) return found;
  return joinFolder(folderOf(dbfPath), lowerAscii(stemOf(fileNameOf(dbfPath))) + ext);
}

std::vector<std::string> leftoverNewFiles(const std::string& dbfPath) {
  // With a marker present the temporaries are still needed by finishPendingInstall, so they are
  // not leftovers.
  if (fileExists(swapMarkerPath(dbfPath))) return {};
  // The names a pack (the table's own letter case) and a copy or creation (lower case) give.
  std::string folder = folderOf(dbfPath), name = fileNameOf(dbfPath), stem = stemOf(name);
  std::vector<std::string> out;
  auto add = [&](const std::string& file) {
    std::string p = joinFolder(folder, file);
    // For a name already in lower case both spellings give the same path, which must be listed
    // once.
    if (fileExists(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  };
  for (const std::string& base : {name, lowerAscii(name)}) add(base + kNewFileSuffix);
  // A writer keeps its new table locked from its creation until it is installed.
  for (const std::string& p : out) {
    // At this point the list holds only .dbf files. One refused lock empties the whole answer,
    // companions included.
    try {
      if (!openFile(p, OpenMode::ReadWrite)->tryLock(kOpenLockByte, 1, LockKind::Exclusive)) return {};
    } catch (const XbaseError&) {
    }
  }
  for (const std::string& base : {stem, lowerAscii(stem)})
    for (const char* ext : {".fpt", ".cdx"}) add(base + ext + kNewFileSuffix);
  return out;
}

std::vector<std::string> removeLeftoverNewFiles(const std::string& dbfPath) {
  std::vector<std::string> removed;
  for (const std::string& p : leftoverNewFiles(dbfPath)) {
    removeFile(p);
    removed.push_back(fileNameOf(p));
  }
  return removed;
}

std::string swapMarkerPath(const std::string& dbfPath) {
  return joinFolder(folderOf(dbfPath), lowerAscii(fileNameOf(dbfPath)) + ".swap");
}

void installFiles(const std::string& dbfPath, const std::vector<FileSwap>& swaps) {
  std::string folder = folderOf(dbfPath);
  for (const auto& s : swaps)
    if (!s.temp.empty()) syncPath(s.temp, false);
  std::string marker = swapMarkerPath(dbfPath);
  std::string markerTemp = marker + ".tmp";
  {
    std::ofstream out(markerTemp, std::ios::binary | std::ios::trunc);
    // One line per swap, with tabs between kind, temporary and target: "R", "zlog.dbf.new~",
    // "zlog.dbf" for a rename, or "D", nothing, "zlog.fpt" for a deletion.
    for (const auto& s : swaps) out << (s.temp.empty() ? "D" : "R") << '\t' << s.temp << '\t' << s.target << '\n';
    out << "end\n";
    if (!out) throw XbaseError(ErrorCode::Io, "Cannot write " + markerTemp);
  }
  syncPath(markerTemp, false);
  // The marker gets its final name only when fully written and flushed, and the folder is synced
  // before the first swap touches an old file.
  renameOrThrow(markerTemp, marker);
  syncPath(folder, true);
  runSwaps(swaps);
  syncPath(folder, true);
  // The marker may go only after the folder sync above, or a crash could lose both a rename and
  // the list that would repeat it.
  removeFile(marker);
  syncPath(folder, true);
}

void finishPendingInstall(const std::string& dbfPath) {
  std::string marker = swapMarkerPath(dbfPath);
  ::unlink((marker + ".tmp").c_str());  // never made durable: the old files stand
  std::ifstream in(marker, std::ios::binary);
  if (!in) return;
  std::vector<FileSwap> swaps;
  std::string line;
  bool complete = false;
  while (std::getline(in, line)) {
    if (line == "end") {
      complete = true;
      break;
    }
    std::istringstream ls(line);
    std::string kind, temp, target;
    std::getline(ls, kind, '\t');
    std::getline(ls, temp, '\t');
    std::getline(ls, target);
    if (target.empty()) continue;
    swaps.push_back({kind == "R" ? temp : std::string(), target});
  }
  in.close();
  // Without the closing "end" line the list may be cut short, so no swap is done and only the
  // marker is removed.
  if (complete) {
    // Renames already done find no temporary and are skipped.
    for (const auto& s : swaps) {
      if (s.temp.empty()) removeFile(s.target);
      else if (fileExists(s.temp)) renameOrThrow(s.temp, s.target);
    }
    syncPath(folderOf(dbfPath), true);
  }
  removeFile(marker);
}

}  // namespace xbase
