/*
 * Gives work tables unused random names, reserves them on disk, and removes or installs finished
 * tables together with their companion files. freshName draws until nameTaken finds no file of
 * that base name; reserveName then claims the name by creating the .dbf, because another process
 * may take it between the check and the create. The delete and rename functions look companions up
 * without regard to letter case.
 */
#include "data/work_table.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace data {
namespace {

std::string baseOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // Only the file name is searched for a dot, so one in a folder name does not count; "a.b.dbf"
  // gives "a.b".
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

bool nameTaken(const std::string& folder, const std::string& base) {
  // A stray memo or index file also blocks the name: a new table would otherwise share its base
  // name, and deleteTableFiles would remove that file with the table.
  for (const char* ext : {".dbf", ".fpt", ".cdx", ".idx", ".xlsx"})
    if (!xbase::findFileNoCase(folder, base + ext).empty()) return true;
  return false;
}

std::string freshName(const std::string& folder, const char* alphabet, size_t alphabetSize, size_t length,
                      const char* prefix) {
  // Seeded once per process and kept between calls, so successive calls go on through one random
  // sequence.
  static std::mt19937_64 rng([] {
    std::random_device rd;
    return (uint64_t(rd()) << 32) ^ uint64_t(rd()) ^
           uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }());
  std::uniform_int_distribution<size_t> pick(0, alphabetSize - 1);
  for (;;) {
    // length includes the prefix: "_" and a length of 8 leave seven characters to draw.
    std::string n = prefix;
    while (n.size() < length) n += alphabet[pick(rng)];
    if (!nameTaken(folder, n)) return n;
  }
}

bool removeIfPresent(const std::string& path) {
  // findFileNoCase gives an empty path when there is no such file, which counts as removed; so
  // does a file that vanishes before the remove (ENOENT).
  if (path.empty()) return true;
  return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace

std::string folderPrefixOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint32_t liveCount(xbase::Cursor& c) {
  uint32_t n = 0;
  // The walk leaves the cursor at its end; a caller that needs its record must go back to it.
  for (c.first(); !c.eof(); c.skip(1)) ++n;
  return n;
}

std::string freshWorkTableName(const std::string& folder) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The - 1 leaves out the string's closing NUL, which could otherwise be drawn into a name.
  return freshName(folder, kChars, sizeof kChars - 1, 8, "_");
}

namespace {
// Creates the first fresh name's .dbf with an exclusive create, so two processes that draw the
// same name cannot both take it.
std::string reserveName(const std::string& folder, std::string (*fresh)(const std::string&)) {
  // Each attempt draws a new name, so losing one to another process costs a single turn; the limit
  // keeps the loop from running forever.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string path = xbase::joinFolder(folder, fresh(folder) + ".dbf");
    try {
      xbase::openFile(path, xbase::OpenMode::CreateNew);
      return path;
    } catch (const xbase::XbaseError&) {
      if (!xbase::fileExists(path)) throw;  // not a race for the name: the folder refused
    }
  }
  throw xbase::XbaseError(xbase::ErrorCode::Io, "No free work table name in " + folder);
}
}  // namespace

std::string reserveWorkTable(const std::string& folder) { return reserveName(folder, freshWorkTableName); }

std::string freshDigitWorkTableName(const std::string& folder) {
  static const char kDigits[] = "0123456789";
  return freshName(folder, kDigits, 10, 8, "");
}

std::string reserveDigitWorkTable(const std::string& folder) { return reserveName(folder, freshDigitWorkTableName); }

bool isLeftoverTableFile(std::string_view fileName) {
  // Five characters is the shortest match, one before ".dbf". The test goes by name alone, so
  // "2024.dbf" counts as a leftover too.
  if (fileName.size() < 5) return false;
  std::string_view ext = fileName.substr(fileName.size() - 4);
  bool dbf = ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 'b' &&
             (ext[3] | 0x20) == 'f';
  char c = fileName[0];
  return dbf && (c == '_' || (c >= '0' && c <= '9'));
}

std::string withoutExtension(const std::string& path) { return folderPrefixOf(path) + baseOf(path); }

bool deleteTableFiles(const std::string& dbfPath) {
  std::string folder = folderPrefixOf(dbfPath), base = baseOf(dbfPath);
  bool ok = removeIfPresent(dbfPath);
  // The removal stands before && ok so that it runs even after an earlier failure; the other way
  // round, one failure would leave the remaining files behind.
  for (const char* ext : {".fpt", ".cdx", ".idx"}) ok = removeIfPresent(xbase::findFileNoCase(folder, base + ext)) && ok;
  return ok;
}

void renameTableOver(const std::string& sourceDbf, const std::string& targetPath) {
  // A target written in other letter case is replaced, never doubled.
  std::string targetDbf = xbase::findFileNoCase(folderPrefixOf(targetPath), xbase::fileNameOf(targetPath));
  if (targetDbf.empty()) targetDbf = targetPath;
  // Both files in one installation: a stop between the two renames never pairs a table with
  // another table's memo file.
  std::vector<xbase::FileSwap> swaps;
  std::string srcMemo = xbase::findCompanion(sourceDbf, ".fpt");
  // The memo's new name is built from targetDbf, which may be the existing file's spelling, so the
  // pair keeps matching names.
  if (!srcMemo.empty()) swaps.push_back({srcMemo, xbase::companionPath(targetDbf, ".fpt")});
  swaps.push_back({sourceDbf, targetDbf});
  xbase::installFiles(targetDbf, swaps);
}

}  // namespace data
