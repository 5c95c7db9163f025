// The cursors of this process letting go of the tables of a folder and coming back (see
// TablesSetAside in cursor.h).
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "xbase/cursor_impl.h"
#include "xbase/error.h"
#include "xbase/table_files.h"

namespace xbase {
namespace {

// Keeps a process-wide set of live cursors behind one mutex, and uses it to make the cursors of a
// folder release their tables and later take them up again. setAsideTablesIn() collects the
// cursors it released, and reopen() walks that list, skipping those destroyed or closed meanwhile.
// The set holds plain pointers and owns nothing.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::set<Cursor*>& registry() {
  static std::set<Cursor*> cursors;
  return cursors;
}

std::filesystem::path folderKey(const std::string& folder) {
  std::error_code ec;
  // Both sides of the comparison pass through here, so relative and absolute spellings of one
  // folder match; on an error the path is compared as written.
  auto p = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  return ec ? std::filesystem::path(folder) : p;
}

}  // namespace

void registerCursor(Cursor* c) {
  std::lock_guard<std::mutex> g(registryMutex());
  registry().insert(c);
}

void unregisterCursor(Cursor* c) {
  std::lock_guard<std::mutex> g(registryMutex());
  registry().erase(c);
}

// Returns a copy, so callers loop without holding the mutex.
std::vector<Cursor*> liveCursors() {
  std::lock_guard<std::mutex> g(registryMutex());
  return {registry().begin(), registry().end()};
}

bool cursorIsLive(Cursor* c) {
  std::lock_guard<std::mutex> g(registryMutex());
  return registry().count(c) != 0;
}

TablesSetAside setAsideTablesIn(const std::string& folder) {
  TablesSetAside aside;
  const auto key = folderKey(folder);
  for (Cursor* c : liveCursors()) {
    Table* t = c->impl_->table.get();
    if (!t || folderKey(folderOf(t->path())) != key) continue;
    // If this throws, the destructor of `aside` reopens the tables already collected.
    t->letGo();
    aside.cursors_.push_back(c);
  }
  return aside;
}

std::vector<std::string> TablesSetAside::tables() const {
  std::set<std::string> names;
  for (Cursor* c : cursors_)
    if (cursorIsLive(c) && c->impl_->table) names.insert(c->impl_->table->name());
  return {names.begin(), names.end()};
}

std::vector<std::string> TablesSetAside::reopen() {
  std::vector<std::string> failed;
  for (Cursor* c : cursors_) {
    if (!cursorIsLive(c) || !c->impl_->table) continue;
    Cursor::Impl& d = *c->impl_;
    Table& old = *d.table;
    std::unique_ptr<Table> fresh;
    try {
      // Opened before the old table is closed, so a failure leaves the cursor a table to fall back
      // on.
      fresh = Table::open(old.path(), d.options);
    } catch (const XbaseError& e) {
      if (!old.takeBack()) failed.push_back(old.name() + ": " + e.what());
      else failed.push_back(old.name() + ": " + e.what() + " (the window goes on with the table as it was)");
      continue;
    }
    // Where the cursor stood, without the moves that would commit a buffered row.
    std::string order = d.order;
    uint32_t recno = d.recno;
    bool eof = d.eof, bof = d.bof;
    // The walker came from the old table's index, so it goes before that table closes.
    d.walker.reset();
    old.close();
    d.attach(std::move(fresh));
    if (StructuralIndex* idx = d.table->index(); idx && !order.empty() && idx->hasTag(order)) {
      d.walker = idx->walker(order);
      d.order = order;
    }
    try {
      // At eof recno is 0, so nothing is loaded.
      if (eof || !d.load(recno, Table::Read::Fresh)) d.setEof();
    } catch (const XbaseError&) {
      d.setEof();
    }
    d.bof = bof;
    try {
      d.syncWalker();
    } catch (const XbaseError&) {
      d.walkerLost = true;
    }
  }
  // A second call, the destructor's included, then finds nothing to do.
  cursors_.clear();
  return failed;
}

TablesSetAside::~TablesSetAside() {
  try {
    reopen();
  } catch (...) {
  }
}

}  // namespace xbase
