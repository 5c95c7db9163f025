/*
 * Holds one work table for the length of a run: the constructor reserves the name, create or one
 * of the openers puts a cursor on it, and the destructor removes it. It also carries the hook that
 * tells a test which step a run has reached.
 */
#include "reports/scoped_work_table.h"

#include "data/work_table.h"
#include "xbase/field.h"

namespace reports {
namespace {
void (*stepHook)(const char*) = nullptr;
}

void setRunStepHookForTests(void (*hook)(const char* step)) { stepHook = hook; }
void runStep(const char* step) {
  if (stepHook) stepHook(step);
}

ScopedWorkTable::ScopedWorkTable(const std::string& dataFolder) : path_(data::reserveWorkTable(dataFolder)) {}

ScopedWorkTable::~ScopedWorkTable() { remove(); }

xbase::Cursor& ScopedWorkTable::create(const xbase::TableSchema& schema, const std::string& alias) {
  xbase::CreateOptions o;
  o.variant = schema.variant();
  cursor_ = xbase::Cursor::create(path_, schema, o, alias);
  return *cursor_;
}

xbase::Cursor& ScopedWorkTable::open(const std::string& alias) {
  xbase::OpenOptions o;
  o.exclusive = true;
  cursor_ = xbase::Cursor::open(path_, alias, o);
  return *cursor_;
}

xbase::Cursor& ScopedWorkTable::openToRead(const std::string& alias) {
  xbase::OpenOptions o;
  o.readOnly = true;
  cursor_ = xbase::Cursor::open(path_, alias, o);
  return *cursor_;
}

void ScopedWorkTable::remove() {
  // The path is emptied at the end, so the destructor does nothing after an explicit remove.
  if (path_.empty()) return;
  // A failing close is swallowed so that the files are still deleted.
  try {
    if (cursor_) cursor_->close();
  } catch (...) {
  }
  cursor_.reset();
  data::deleteTableFiles(path_);
  path_.clear();
}

}  // namespace reports
