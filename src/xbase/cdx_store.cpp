#include "xbase/cdx_store.h"

#include <cstring>

namespace xbase {

CdxStore::CdxStore(std::unique_ptr<FileHandle> file, bool readOnly, size_t cacheNodes)
    : file_(std::move(file)), readOnly_(readOnly), capacity_(std::max<size_t>(cacheNodes, 16)) {}

CdxStore::~CdxStore() {
  try {
    if (updating_) abortUpdate();
    else if (readLocked_) file_->unlock(kCdxLockByte, 1);
  } catch (...) {
  }
}

void CdxStore::lockOrThrow(LockKind kind) {
  if (!lockWithTimeout(*file_, kCdxLockByte, 1, kind, lockWait_))
    throw XbaseError(ErrorCode::Locked, "The index " + path() + " is locked by another workstation.");
}

uint32_t CdxStore::readCounter() {
  uint8_t b[4];
  readExact(*file_, 8, b, 4, "the index header");
  return getBe32(b);
}

void CdxStore::checkCounter() {
  uint32_t c = readCounter();
  if (counterKnown_ && c == counter_) return;
  if (counterKnown_) dropCache();
  counter_ = c;
  counterKnown_ = true;
}

void CdxStore::dropCache() {
  cache_.clear();
  lru_.clear();
  headerCache_.clear();
  ++generation_;
}

void CdxStore::beginRead() {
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
  uint32_t c = readCounter();
  if (c != counter_) {
    dropCache();
    counter_ = c;
    throw CdxRestart{};
  }
}

void CdxStore::forget(uint32_t offset) {
  auto it = cache_.find(offset);
  if (it == cache_.end()) return;
  lru_.erase(it->second.lru);
  cache_.erase(it);
}

void CdxStore::remember(uint32_t offset, std::shared_ptr<const CdxNode> n) {
  forget(offset);
  while (cache_.size() >= capacity_) {
    cache_.erase(lru_.back());
    lru_.pop_back();
  }
  lru_.push_front(offset);
  cache_[offset] = Cached{std::move(n), lru_.begin()};
}

void CdxStore::touch(uint32_t offset) {
  auto it = cache_.find(offset);
  if (it != cache_.end()) lru_.splice(lru_.begin(), lru_, it->second.lru);
}

std::shared_ptr<const CdxNode> CdxStore::node(uint32_t offset, int keyLength, uint8_t pad) {
  if (updating_) {
    auto s = stagedNodes_.find(offset);
    if (s != stagedNodes_.end()) return s->second;
    if (pages_.count(offset)) throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " links to a freed page.");
  }
  auto it = cache_.find(offset);
  if (it != cache_.end() && it->second.node->keyLength == keyLength) {
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.node;
  }
  lockForRead();
  if (offset % kCdxPage != 0 || offset < kCdxHeader)
    throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " points to byte " + std::to_string(offset) + ", which is no page.");
  uint8_t buf[kCdxPage];
  if (file_->readAt(offset, buf, kCdxPage) != kCdxPage)
    throw XbaseError(ErrorCode::Corrupt, "The index " + path() + " points past its end (byte " + std::to_string(offset) + ").");
  auto n = std::make_shared<CdxNode>();
  decodeNode(buf, offset, keyLength, pad, *n);
  remember(offset, n);
  return n;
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
  readExact(*file_, offset, buf, kCdxHeader, "an index tag header");
  return headerCache_[offset] = decodeTagHeader(buf);
}

void CdxStore::beginUpdate() {
  if (readOnly_) throw XbaseError(ErrorCode::Invalid, "The index " + path() + " is open read-only.");
  if (updating_) return;
  lockOrThrow(LockKind::Exclusive);
  try {
    checkCounter();
    uint8_t b[4];
    readExact(*file_, 4, b, 4, "the index header");
    freeList_ = getLe32(b);
    uint64_t size = file_->size();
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
    auto staged = pages_.find(off);
    if (staged != pages_.end()) std::memcpy(b, staged->second.data(), 4);
    else readExact(*file_, off, b, 4, "the index free list");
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

void CdxStore::endUpdate() {
  if (!updating_) return;
  try {
    if (dirty() || freeListChanged_) {
      uint32_t next = counter_ + 1;
      for (auto& [off, page] : pages_) file_->writeAt(off, page.data(), kCdxPage);
      uint8_t hb[kCdxHeader];
      for (auto& [off, h] : headers_) {
        h.counter = next;
        encodeTagHeader(h, hb);
        file_->writeAt(off, hb, kCdxHeader);
      }
      uint8_t head[8];
      putLe32(head, freeList_);
      putBe32(head + 4, next);
      file_->writeAt(4, head, 8);
      counter_ = next;
      ++generation_;  // pages walkers may hold have changed
      for (auto& [off, n] : stagedNodes_) remember(off, n);
      for (auto& [off, h] : headers_) headerCache_[off] = h;
    }
  } catch (...) {
    abortUpdate();
    dropCache();
    throw;
  }
  pages_.clear();
  stagedNodes_.clear();
  headers_.clear();
  updating_ = false;
  file_->unlock(kCdxLockByte, 1);
}

void CdxStore::abortUpdate() {
  if (!updating_) return;
  pages_.clear();
  stagedNodes_.clear();
  headers_.clear();
  updating_ = false;
  file_->unlock(kCdxLockByte, 1);
}

}  // namespace xbase
