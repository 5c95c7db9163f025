// A data session holds the work areas of one form or program by alias (case-insensitive) and
// the currently selected one.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/cursor.h"

namespace xbase {

class DataSession {
 public:
  DataSession() = default;
  ~DataSession();
  DataSession(const DataSession&) = delete;
  DataSession& operator=(const DataSession&) = delete;

  // Opens a table under an alias (default: the file's base name, lower case) and selects it.
  // Throws when the alias is taken.
  Cursor& open(const std::string& dbfPath, std::string alias = {}, OpenOptions options = {});
  // Takes over an already open cursor.
  Cursor& adopt(std::unique_ptr<Cursor> cursor);
  // Gives an open cursor back out of the session (the inverse of adopt): its relations into
  // other work areas and theirs into it end; null when the alias is not open.
  std::unique_ptr<Cursor> release(std::string_view alias);
  bool has(std::string_view alias) const;
  Cursor& cursor(std::string_view alias);    // throws NotFound
  Cursor* find(std::string_view alias);
  void select(std::string_view alias);
  Cursor* selected();
  void close(std::string_view alias);
  void closeAll();
  std::vector<std::string> aliases() const;
  // Commits / reverts every buffered cursor of the session.
  void commitAll();
  // Commits the pending changes of these cursors as one: every record of every cursor is locked
  // and compared before any is written, so a conflict or a lock held elsewhere leaves all of
  // them unwritten. The writes then go in the order given.
  void commit(const std::vector<Cursor*>& cursors);
  void revertAll();

 private:
  std::vector<std::unique_ptr<Cursor>> cursors_;
  Cursor* selected_ = nullptr;
};

}  // namespace xbase
