/*
 * Keeps the open cursors in one owning list, with a plain pointer to the selected one. Lookups
 * walk the list and compare aliases without regard to case, so adopt() refuses a duplicate, and
 * open() goes through it. Cursors can point at each other through relations, which have to be cut
 * before a cursor leaves or is destroyed. Saving runs in two passes, prepare for all tables and
 * then apply, with the locks held in between.
 */
#include "xbase/data_session.h"

#include "xbase/cursor_impl.h"

#include "xbase/error.h"
#include "xbase/table_files.h"

namespace xbase {
DataSession::~DataSession() { closeAll(); }

Cursor& DataSession::open(const std::string& dbfPath, std::string alias, OpenOptions options) {
  if (alias.empty()) alias = lowerAscii(stemOf(fileNameOf(dbfPath)));
  // Tested before the table is opened, so a taken alias costs no file access; adopt() tests it
  // again for cursors opened elsewhere.
  if (has(alias)) throw XbaseError(ErrorCode::Invalid, "Alias " + alias + " is already in use");
  return adopt(Cursor::open(dbfPath, alias, options));
}

Cursor& DataSession::adopt(std::unique_ptr<Cursor> cursor) {
  if (!cursor) throw XbaseError(ErrorCode::Invalid, "No cursor to take over");
  if (has(cursor->alias())) throw XbaseError(ErrorCode::Invalid, "Alias " + cursor->alias() + " is already in use");
  cursors_.push_back(std::move(cursor));
  // The pointer is to the cursor itself, not to its slot in the list, so it stays good when the
  // vector grows.
  selected_ = cursors_.back().get();
  return *selected_;
}

Cursor* DataSession::find(std::string_view alias) {
  for (auto& c : cursors_)
    if (equalsNoCase(c->alias(), alias)) return c.get();
  return nullptr;
}

bool DataSession::has(std::string_view alias) const { return const_cast<DataSession*>(this)->find(alias) != nullptr; }

Cursor& DataSession::cursor(std::string_view alias) {
  Cursor* c = find(alias);
  if (!c) throw XbaseError(ErrorCode::NotFound, "Alias " + std::string(alias) + " is not open");
  return *c;
}

void DataSession::select(std::string_view alias) { selected_ = &cursor(alias); }
Cursor* DataSession::selected() { return selected_; }

// The returned owner is dropped at once, which destroys the cursor.
void DataSession::close(std::string_view alias) { release(alias); }

std::unique_ptr<Cursor> DataSession::release(std::string_view alias) {
  for (auto it = cursors_.begin(); it != cursors_.end(); ++it) {
    if (!equalsNoCase((*it)->alias(), alias)) continue;
    Cursor* gone = it->get();
    for (auto& c : cursors_)  // relations into the leaving cursor end with it, the others stand
      std::erase_if(c->impl_->relations, [gone](const Cursor::Impl::Relation& r) { return r.child == gone; });
    gone->clearRelations();
    if (selected_ == gone) selected_ = nullptr;
    std::unique_ptr<Cursor> out = std::move(*it);
    cursors_.erase(it);
    // Returning here matters: erase() has made the loop's iterator invalid.
    return out;
  }
  return nullptr;
}

void DataSession::closeAll() {
  // All relations go before the first cursor is destroyed, so none is left pointing at a child
  // already gone.
  for (auto& c : cursors_) c->clearRelations();
  cursors_.clear();
  selected_ = nullptr;
}

std::vector<std::string> DataSession::aliases() const {
  std::vector<std::string> out;
  for (const auto& c : cursors_) out.push_back(c->alias());
  return out;
}

// Every cursor's records are locked and compared before any is written, so a conflict or a
// lock held elsewhere on one table leaves all of them unwritten (the log record and the
// constituent row of one Save go together).
void DataSession::commitAll() {
  std::vector<Cursor*> all;
  for (auto& c : cursors_) all.push_back(c.get());
  commit(all);
}

void DataSession::commit(const std::vector<Cursor*>& cursors) {
  struct Staged {
    Cursor::Impl* impl;
    std::vector<RecordWrite> writes;
    CommitState state;
  };
  std::vector<Staged> parts;
  for (Cursor* c : cursors)
    if (c->hasPendingChanges()) parts.push_back({c->impl_.get(), c->impl_->pendingWrites(), {}});
  size_t prepared = 0;
  try {
    for (; prepared < parts.size(); ++prepared)
      parts[prepared].impl->table->prepare(parts[prepared].writes, parts[prepared].state);
  } catch (...) {
    // If the third part fails to prepare, the first two are released here; the failing one is not
    // in this loop.
    for (size_t i = 0; i < prepared; ++i) parts[i].impl->table->release(parts[i].state);
    throw;
  }
  size_t applied = 0;
  try {
    for (; applied < parts.size(); ++applied) {
      Staged& p = parts[applied];
      p.impl->table->apply(p.writes, p.state);
      p.impl->table->release(p.state);
      p.impl->finishCommit(p.writes);
    }
  } catch (...) {
    // Parts before this index were written and released in the loop above and stay written; this
    // one and the later ones still have state to release.
    for (size_t i = applied; i < parts.size(); ++i) parts[i].impl->table->release(parts[i].state);
    throw;
  }
}

void DataSession::revertAll() {
  for (auto& c : cursors_)
    if (c->hasPendingChanges()) c->revert();
}

}  // namespace xbase
