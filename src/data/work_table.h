// Temporary work tables of the data folder: their fresh names, how a leftover is recognised, and
// the removal of a table with its memo and index files. Used by the export, the reports, the
// import, the system update and the index rebuild's clean-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {
class Cursor;
}

namespace data {

// The folder part of a path with its trailing "/": "/d/zlog.dbf" -> "/d/", "zlog.dbf" -> "".
std::string folderPrefixOf(const std::string& path);
// The records a cursor shows (deleted ones hidden), counted by walking it from the first.
uint32_t liveCount(xbase::Cursor& c);

// "_" and seven letters or digits, unused in the folder by any table, memo, index or workbook.
std::string freshWorkTableName(const std::string& folder);
// A fresh work table name reserved in the folder: its ".dbf" is created empty with an exclusive
// create, so two processes never take the same name. Returns the reserved path; the caller
// creates the table over it (Cursor::create, copyTo) and deletes it with deleteTableFiles.
std::string reserveWorkTable(const std::string& folder);
// Eight digits, unused in the folder (the log import's work table).
std::string freshDigitWorkTableName(const std::string& folder);

// The path of a fresh eight-digit work table whose .dbf has been created exclusively (as an empty
// placeholder the engine then replaces): two workstations that draw the same name cannot both
// get it. The caller deletes it with deleteTableFiles on every path.
std::string reserveDigitWorkTable(const std::string& folder);

// A table file ("*.dbf" in any letter case) whose name begins with a digit or "_".
bool isLeftoverTableFile(std::string_view fileName);

// The path without its extension: "/d/_ab12cd3.dbf" -> "/d/_ab12cd3".
std::string withoutExtension(const std::string& path);

// Deletes the table file and, beside it, the memo file, the structural index and a single-tag
// index of the same name (found without regard to letter case). Missing files are no error;
// returns false when a file that exists could not be deleted.
bool deleteTableFiles(const std::string& dbfPath);

// Renames a table written under another name (a finished copy) over `targetDbf`, memo file with
// it, as one installation. An old memo file of the target is replaced; when the copy has none it
// stays, as does the index file of the target: the caller removes what it no longer wants.
void renameTableOver(const std::string& sourceDbf, const std::string& targetDbf);

}  // namespace data
