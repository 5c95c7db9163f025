// A work table of one report run: its name reserved in the data folder, its cursor, and its
// files deleted when the run lets go of it, on every path, errors included.
#pragma once
#include <memory>
#include <string>

#include "xbase/cursor.h"

namespace reports {

class ScopedWorkTable {
 public:
  explicit ScopedWorkTable(const std::string& dataFolder);  // reserves the name
  ~ScopedWorkTable();
  ScopedWorkTable(const ScopedWorkTable&) = delete;
  ScopedWorkTable& operator=(const ScopedWorkTable&) = delete;

  const std::string& path() const { return path_; }
  // Creates the table over the reserved name, opened exclusively under `alias`.
  xbase::Cursor& create(const xbase::TableSchema& schema, const std::string& alias);
  // Opens what a copy wrote under the reserved name, exclusively.
  xbase::Cursor& open(const std::string& alias);
  // The same read-only and shared, for a run that only reads it back (its name is its own).
  xbase::Cursor& openToRead(const std::string& alias);
  xbase::Cursor& cursor() { return *cursor_; }
  bool isOpen() const { return cursor_ != nullptr; }
  void remove();  // closes and deletes now

 private:
  std::string path_;
  std::unique_ptr<xbase::Cursor> cursor_;
};

// Test hook: called with the name of each step of a run ("select", "sort", ...), so a test can
// throw in the middle of one. Empty: nothing.
void setRunStepHookForTests(void (*hook)(const char* step));
void runStep(const char* step);

}  // namespace reports
