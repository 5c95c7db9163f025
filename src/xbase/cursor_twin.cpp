// Cursor: the twin open, entry numbers and key scopes that grids and lists stand on.
#include "xbase/cursor_impl.h"
#include "xbase/error.h"

namespace xbase {

// Opens the same path a second time, so an exclusively held table is refused before the attempt.
// Deleted-record display, order and filter are set before first(), which then picks its starting
// record under them. The position of this cursor is not carried over.
std::unique_ptr<Cursor> Cursor::twin() const {
  if (impl_->table->exclusive())
    throw XbaseError(ErrorCode::InUse, impl_->table->name() + " is open exclusively; it cannot be opened twice.");
  OpenOptions o = impl_->options;
  o.readOnly = true;
  o.exclusive = false;
  o.buffering = Buffering::None;
  std::unique_ptr<Cursor> t = open(path(), impl_->alias, o);
  t->setShowDeleted(impl_->showDeleted);
  if (!impl_->order.empty()) t->setOrder(impl_->order);
  if (impl_->hasFilter) t->setFilter(impl_->filter);
  t->first();
  return t;
}

const Predicate* Cursor::filter() const { return impl_->hasFilter ? &impl_->filter : nullptr; }

uint64_t Cursor::keyCount() {
  if (!impl_->walker) return impl_->totalFresh();
  if (!impl_->walker->countsEntries()) throw XbaseError(ErrorCode::Invalid, "The index of " + impl_->table->name() + " cannot count its entries.");
  return impl_->walker->keyCount();
}

uint64_t Cursor::ordinal() {
  // Entry numbers count from 0, so the end of file answers one past the last entry: with 5 entries
  // that is 5.
  if (impl_->eof) return keyCount();
  if (!impl_->walker) return impl_->recno - 1;
  impl_->settleWalker();
  if (impl_->walkerLost) return keyCount();
  return impl_->walker->ordinal();
}

bool Cursor::gotoOrdinal(uint64_t n) {
  impl_->flushRow();
  impl_->bof = false;
  impl_->walkerLost = impl_->walkerDue = false;
  bool ok;
  if (!impl_->walker) {
    // Without an index, entry n is record n + 1. The bound is tested first, so the narrowing to 32
    // bits never sees an n beyond the table.
    ok = n < impl_->totalFresh() && impl_->load(uint32_t(n + 1), Table::Read::Random);
  } else {
    ok = impl_->walker->seekOrdinal(n) && impl_->load(impl_->walker->recno(), Table::Read::Random);
  }
  if (!ok) impl_->setEof();
  impl_->afterMove();
  return ok;
}

Cursor::KeyScope Cursor::keyScope(const Value& from, const Value& to, int keyBytes) {
  KeyScope s;
  if (!impl_->walker) {
    s.end = impl_->totalFresh();
    return s;
  }
  StructuralIndex* idx = impl_->table->index();
  std::string lo = idx->searchKey(impl_->order, from), hi = idx->searchKey(impl_->order, to);
  // Filling the tail of the upper key with the highest byte takes in every key that shares its
  // first keyBytes bytes.
  if (keyBytes > 0 && size_t(keyBytes) < hi.size()) hi.replace(size_t(keyBytes), std::string::npos, hi.size() - size_t(keyBytes), '\xFF');
  uint64_t below = impl_->walker->keyRank(lo, false), upTo = impl_->walker->keyRank(hi, true);
  bool descending = false;
  for (const TagDef& t : idx->tags())
    if (equalsNoCase(t.name, impl_->order)) descending = t.descending;
  if (!descending) return {below, std::max(below, upTo)};
  uint64_t total = impl_->walker->keyCount();
  // A descending tag is walked from the far end, so the range is mirrored: total 100, below 20 and
  // upTo 30 give 70 to 80. The max() makes a reversed from/to pair an empty range.
  return {total - std::max(below, upTo), total - below};
}

uint64_t Cursor::indexGeneration() { return impl_->walker ? impl_->walker->generation() : 0; }

}  // namespace xbase
