/*
 * Answers a page request from the first place that has it: the pages staged by the current update,
 * the cache, then the file with any pending journal laid over it. The counter and mark last seen
 * decide whether the cache still holds; they are compared when a read run or an update starts, and
 * again once a reader has its lock. An update goes from beginUpdate through staging to endUpdate
 * or abortUpdate, and changes nothing on disk until publish, after which the order of the writes
 * is what makes a crash recoverable.
 */
#include "xbase/cdx_store.h"

#include <cstring>

namespace xbase {

CdxStore::CdxStore(std::unique_ptr<FileHandle> file, bool readOnly, size_t cacheBytes)
    : file_(std::move(file)), readOnly_(readOnly), budget_(std::max<size_t>(cacheBytes, 64 << 10)) {
  reserved_ = 256;
  slotOf_.reserve(reserved_);
}

// A destructor must not throw, so failures on the way out are dropped. The lock is given back
// first because removeIdleJournal takes it anew.
CdxStore::~CdxStore() {
  try {
    if (updating_) abortUpdate();
    else if (readLocked_) file_->unlock(kCdxLockByte, 1);
    removeIdleJournal();
  } catch (...) {
  }
}

void CdxStore::lockOrThrow(LockKind kind) {
  if (!lockWithTimeout(*file_, kCdxLockByte, 1, kind, lockWait_))
    throw XbaseError(ErrorCode::Locked, "The index " + path() + " is locked by another workstation.");
}

CdxStore::Head CdxStore::readHead() {
  uint8_t b[kJournalMarkAt + kJournalMarkSize - 8];
  // Mapped where the file system allows: the check every operation of a shared open makes
  // then costs no system call.
  if (const uint8_t* m = file_->mapHead(kJournalMarkAt + kJournalMarkSize)) std::memcpy(b, m + 8, sizeof b);
  else readExact(*file_, 8, b, sizeof b, "the index header");
  std::memcpy(headRest_, b + 4, sizeof headRest_);
  return {getBe32(b), decodeJournalMark(b + kJournalMarkAt - 8)};
}

std::unique_ptr<FileHandle> CdxStore::openJournal(bool create) {
  std::string p = journalPathFor(path());
  try {
    return openFile(p, readOnly_ ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  } catch (const XbaseError& e) {
    if (!create) return nullptr;
    if (e.code() != ErrorCode::NotFound) throw;
  }
  return openFile(p, OpenMode::CreateNew);
}

void CdxStore::removeIdleJournal() {
  std::string p = journalPathFor(path());
  if (readOnly_ || !fileExists(p) || !file_->tryLock(kCdxLockByte, 1, LockKind::Exclusive)) return;
  try {
    if (!readHead().mark.set()) removeFile(p);
  } catch (...) {
  }
  file_->unlock(kCdxLockByte, 1);
}

void CdxStore::checkCounter() {
  for (int attempt = 0;; ++attempt) {
    Head h = readHead();
    // Both are compared, since publish() moves the mark while the counter stays the same until
    // endUpdate.
    if (counterKnown_ && h.counter == counter_ && h.mark == mark_) return;
    if (counterKnown_) dropCache();
    // Forgotten before the journal is read, so that a failure below makes the next call start from
    // the file again.
    counterKnown_ = false;
    pending_ = {};
    mark_ = {};
    if (h.mark.set()) {
      std::unique_ptr<FileHandle> jf = openJournal(false);
      std::optional<CdxJournal> j = jf ? readJournal(*jf, h.mark) : std::nullopt;
      if (!j) {
        // A live writer may have finished and reused the journal since the mark was read.
        if (attempt < 3) continue;
        throw XbaseError(ErrorCode::Corrupt, "The index " + path() +
                                                 " was left in the middle of an update and its journal is missing or damaged.");
      }
      pending_ = std::move(*j);
    }
    mark_ = h.mark;
    counter_ = h.counter;
    counterKnown_ = true;
    return;
  }
}

void CdxStore::dropCache() {
  cache_.clear();
  freeSlots_.clear();
  slotOf_.clear();
  hand_ = 0;
  bytes_ = 0;
  headerCache_.clear();
  ++generation_;
}

void CdxStore::beginRead() {
  // Only the outermost read checks, so a whole run works on one view. If the check throws, the
  // depth is not yet raised and no endRead is due.
  if (!updating_ && readDepth_ == 0 && (!exclusive_ || !counterKnown_)) checkCounter();
  ++readDepth_;
}

void CdxStore::endRead() {
  if (readDepth_ > 0) --readDepth_;
  if (readDepth_ == 0 && readLocked_) {
    readLocked_ = false;
    file_->unlock(kCdxLockByte, 1);
  }
}

void CdxStore::lockForRead() {
  if (updating_ || exclusive_ || readDepth_ == 0 || readLocked_) return;
  lockOrThrow(LockKind::Shared);
  readLocked_ = true;
  // A writer may have finished between beginRead's check and this lock, and pages cached earlier
  // would not match those read now. The restart is thrown with the lock held; read() catches it
  // and its endRead unlocks before the next attempt.
  Head h = readHead();
  if (h.counter != counter_ || !(h.mark == mark_)) {
    dropCache();
    counterKnown_ = false;
    throw CdxRestart{};
  }
}

CdxStore::Cached* CdxStore::cached(uint32_t offset) {
  uint32_t s = slotOf_.find(offset);
  return s == RecnoIndex::kNone ? nullptr : &cache_[s];
}

void CdxStore::forget(uint32_t offset) {
  Cached* c = cached(offset);
  if (!c) return;
  slotOf_.erase(offset);
  bytes_ -= c->bytes;
  *c = Cached{};
  freeSlots_.push_back(uint32_t(c - cache_.data()));
}

void CdxStore::evictOne() {
  // A marked slot loses its mark and is passed over once, so a page goes after a full turn without
  // a hit. At least one slot must be occupied, or the loop would not end; remember() ensures that
  // by testing `bytes_ > 0`.
  for (;;) {
    Cached& c = cache_[hand_];
    hand_ = (hand_ + 1) % cache_.size();
    if (!c.offset) continue;
    if (c.used) {
      c.used = false;
      continue;
    }
    forget(c.offset);
    return;
  }
}

void CdxStore::remember(uint32_t offset, std::shared_ptr<const CdxNode> n) {
  // An older copy goes first, or its bytes would be counted twice. A page larger than the whole
  // budget empties the cache and is then kept alone.
  forget(offset);
  const size_t nb = sizeof(CdxNode) + 64 + n->keys.capacity() +
                    (n->recnos.capacity() + n->children.capacity() + n->childSlots.capacity()) * 4;
  while (bytes_ + nb > budget_ && bytes_ > 0) evictOne();
  size_t s;
  if (!freeSlots_.empty()) {
    s = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    s = cache_.size();
    cache_.emplace_back();
    // The 257th slot doubles the room to 512 and enters the occupied slots again; the new one
    // still has offset 0, is skipped here and entered at the end.
    if (cache_.size() > reserved_) {  // the index of slots grows with them, kept half empty
      reserved_ *= 2;
      slotOf_.reserve(reserved_);
      for (size_t i = 0; i < cache_.size(); ++i)
        if (cache_[i].offset) slotOf_.insert(cache_[i].offset, uint32_t(i));
    }
  }
  const char* keys = n->keys.data();
  const size_t keyBytes = n->keys.size();
  const int keyLength = n->keyLength;
  cache_[s] = Cached{offset, true, keyLength, uint32_t(nb), std::move(n), keys, keyBytes};
  bytes_ += nb;
  slotOf_.insert(offset, uint32_t(s));
}

void CdxStore::touch(uint32_t offset) {
  if (Cached* c = cached(offset)) c->used = true;
}

const std::shared_ptr<const CdxNode>& CdxStore::nodeRef(uint32_t offset, int keyLength, uint8_t pad, uint32_t* slot) {
  if (updating_) {
    auto s = stagedNodes_.find(offset);
    if (s != stagedNodes_.end()) return s->second;
    if (pages_.count(offset)) throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " links to a freed page.");
  }
  const bool hinted = slot && *slot < cache_.size() && cache_[*slot].offset == offset;
  Cached* c = hinted ? &cache_[*slot] : cached(offset);
  // A page decoded with another key length has its keys cut in the wrong places, so it counts as a
  // miss and is decoded anew.
  if (c && c->keyLength == keyLength) {
    c->used = true;
    if (slot) *slot = uint32_t(c - cache_.data());  // only on a hit: remember() may free the hint's page
    __builtin_prefetch(c->node.get());
    for (size_t at = 0; at < c->keyBytes; at += 64) __builtin_prefetch(c->keys + at);
    return c->node;
  }
  lockForRead();
  if (offset % kCdxPage != 0 || offset < kCdxHeader)
    throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " points to byte " + std::to_string(offset) + ", which is no page.");
  uint8_t buf[kCdxPage];
  if (readFile(offset, buf, kCdxPage) != kCdxPage)
    throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " points past its end (byte " + std::to_string(offset) + ").");
  auto n = std::make_shared<CdxNode>();
  try {
    decodeNode(buf, offset, keyLength, pad, *n);
  } catch (const XbaseError& e) {  // the page's words do not know the file
    throw XbaseError(e.code(), "In the index " + path() + ": " + e.what());
  }
  remember(offset, std::move(n));
  return cached(offset)->node;
}

const CdxTagHeader& CdxStore::tagHeader(uint32_t offset) {
  if (updating_) {
    auto s = headers_.find(offset);
    if (s != headers_.end()) return s->second;
  }
  auto it = headerCache_.find(offset);
  if (it != headerCache_.end()) return it->second;
  lockForRead();
  uint8_t buf[kCdxHeader];
  if (readFile(offset, buf, kCdxHeader) != kCdxHeader)
    throw XbaseError(ErrorCode::Corrupt, "An index tag header of " + path() + " is cut short");
  try {
    return headerCache_[offset] = decodeTagHeader(buf);
  } catch (const XbaseError& e) {
    throw XbaseError(e.code(), "In the index " + path() + ": " + e.what());
  }
}

void CdxStore::beginUpdate() {
  if (readOnly_) throw XbaseError(ErrorCode::Invalid, "The index " + path() + " is open read-only.");
  if (updating_) return;
  lockOrThrow(LockKind::Exclusive);
  try {
    checkCounter();
    uint8_t b[4];
    if (readFile(4, b, 4) != 4) throw XbaseError(ErrorCode::Corrupt, "The index header of " + path() + " is cut short");
    freeList_ = getLe32(b);
    // Pages that exist only in the journal count too, or allocPage would hand them out as new. The
    // end is rounded up to a whole page: 1300 bytes give 1536.
    uint64_t size = std::max(file_->size(), pending_.end());
    fileEnd_ = uint32_t((size + kCdxPage - 1) / kCdxPage * kCdxPage);
  } catch (...) {
    file_->unlock(kCdxLockByte, 1);
    throw;
  }
  freeListChanged_ = false;
  updating_ = true;
}

uint32_t CdxStore::allocPage() {
  if (freeList_ != 0 && freeList_ != kCdxNone && freeList_ % kCdxPage == 0 && freeList_ >= kCdxHeader + kCdxPage &&
      freeList_ < fileEnd_) {
    uint32_t off = freeList_;
    uint8_t b[4];
    // A page freed earlier in this update has its link to the next one only in the staged bytes.
    auto staged = pages_.find(off);
    if (staged != pages_.end()) std::memcpy(b, staged->second.data(), 4);
    else if (readFile(off, b, 4) != 4) throw XbaseError(ErrorCode::Corrupt, "The free list of " + path() + " is cut short");
    freeList_ = getLe32(b);
    freeListChanged_ = true;
    forget(off);
    return off;
  }
  if (freeList_ != 0 && freeList_ != kCdxNone) {  // a damaged list is dropped, not followed
    freeList_ = 0;
    freeListChanged_ = true;
  }
  uint32_t off = fileEnd_;
  fileEnd_ += kCdxPage;
  return off;
}

void CdxStore::freePage(uint32_t offset) {
  std::array<uint8_t, kCdxPage> page{};
  putLe32(page.data(), freeList_);
  pages_[offset] = page;
  stagedNodes_.erase(offset);
  forget(offset);
  freeList_ = offset;
  freeListChanged_ = true;
}

// `page` must be the encoding of `n`: the bytes go to the file while the node serves reads, now
// and from the cache after the update, and nothing compares the two.
void CdxStore::stageNode(const CdxNode& n, const uint8_t* page) {
  std::array<uint8_t, kCdxPage> p;
  std::memcpy(p.data(), page, kCdxPage);
  pages_[n.offset] = p;
  stagedNodes_[n.offset] = std::make_shared<const CdxNode>(n);
  forget(n.offset);
}

void CdxStore::stageTagHeader(uint32_t offset, const CdxTagHeader& h) {
  headers_[offset] = h;
  headerCache_.erase(offset);
}

void CdxStore::publish() {
  // Staging must be complete by now: a second call does nothing, and endUpdate writes in place
  // just what was journalled here.
  if (!updating_ || published_) return;
  if (!dirty() && !freeListChanged_ && !mark_.set()) return;
  // An interrupted update this one mended goes along, so the new journal holds every page that
  // differs from the file.
  CdxJournal j = pending_;
  uint32_t next = counter_ + 1;
  for (auto& [off, page] : pages_) j.extents.push_back({off, std::string(reinterpret_cast<const char*>(page.data()), kCdxPage)});
  uint8_t hb[kCdxHeader];
  for (auto& [off, h] : headers_) {
    h.counter = next;
    encodeTagHeader(h, hb);
    j.extents.push_back({off, std::string(reinterpret_cast<const char*>(hb), kCdxHeader)});
  }
  if (freeListChanged_) {
    uint8_t b[4];
    putLe32(b, freeList_);
    j.extents.push_back({4, std::string(reinterpret_cast<const char*>(b), 4)});
  }
  j.intents += intents_;
  std::string blob = j.encode();
  CdxJournalMark m;
  // With a mark at offset 0 and length 3000 the new journal starts at 3000, and the old one stays
  // readable until the mark is replaced.
  m.offset = mark_.set() ? mark_.offset + mark_.length : 0;  // never over the journal the mark names
  m.length = uint32_t(blob.size());
  m.checksum = journalChecksum(blob);
  openJournal(true)->writeAt(m.offset, blob.data(), blob.size());
  uint8_t mb[kJournalMarkSize];
  encodeJournalMark(m, mb);
  // Written after the journal, so a crash between the two leaves the old mark and whatever it
  // named.
  file_->writeAt(kJournalMarkAt, mb, sizeof mb);
  mark_ = m;
  pending_ = std::move(j);
  published_ = true;
}

void CdxStore::endUpdate() {
  if (!updating_) return;
  try {
    if (dirty() || freeListChanged_ || mark_.set()) {
      publish();
      uint32_t next = counter_ + 1;
      // The pages go in place before the mark is cleared; a crash in this loop leaves it set, and
      // reads still find the new pages in the journal.
      for (const auto& e : pending_.extents) file_->writeAt(e.offset, e.bytes.data(), e.bytes.size());
      // Bytes 4..47 in one write: free list, counter, the bytes between as read, the mark cleared.
      uint8_t head[kJournalMarkAt + kJournalMarkSize - 4] = {};
      putLe32(head, freeList_);
      putBe32(head + 4, next);
      std::memcpy(head + 8, headRest_, sizeof headRest_);
      file_->writeAt(4, head, sizeof head);
      counter_ = next;
      mark_ = {};
      pending_ = {};
      ++generation_;  // pages walkers may hold have changed
      // The staged nodes become cached ones; as `counter_` already equals the file's, the next
      // check accepts them.
      for (auto& [off, n] : stagedNodes_) remember(off, n);
      for (auto& [off, h] : headers_) headerCache_[off] = h;
    }
  } catch (...) {
    // The cache is dropped here as well, because abortUpdate keeps it when publish() did not get
    // through.
    abortUpdate();
    dropCache();
    counterKnown_ = false;
    throw;
  }
  pages_.clear();
  stagedNodes_.clear();
  headers_.clear();
  intents_.clear();
  published_ = false;
  updating_ = false;
  file_->unlock(kCdxLockByte, 1);
}

// Before publish() the file is unchanged, so the cache and the counter stay valid and only staged
// copies go. The free-list head and file end need no reset, as beginUpdate loads them again.
void CdxStore::abortUpdate() {
  if (!updating_) return;
  pages_.clear();
  stagedNodes_.clear();
  headers_.clear();
  intents_.clear();
  if (published_) {  // the journal and its mark stay for the next update to mend
    published_ = false;
    dropCache();
    counterKnown_ = false;
  }
  updating_ = false;
  file_->unlock(kCdxLockByte, 1);
}

}  // namespace xbase
