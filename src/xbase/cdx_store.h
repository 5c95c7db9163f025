// Page access for one open compound index: a cache of decoded pages bounded in bytes, tag headers,
// the change counter that tells this open when another one wrote, the index lock, page
// allocation with the free-page list, and the staged writes of one update.
//
// Reads take no lock while every page they need is cached and the change counter has not moved;
// the first page they must read from the file takes the shared index lock, and if the counter
// moved meanwhile the operation starts over (CdxRestart) on a cleared cache. Writers hold the
// exclusive lock from beginUpdate to endUpdate; publish() writes the staged pages to the journal
// and sets the mark (cdx_journal.h), endUpdate writes them in place, clears the mark and bumps the
// counter. While a mark is set every read goes through its journal.
// An open of a table held exclusively trusts its cache outright: no other open can write.
// A run of reads (beginRead .. endRead around several walker moves) reads the counter once
// and keeps the shared lock its first file read took until the run ends.
#pragma once
#include <array>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <type_traits>

#include "xbase/cdx_journal.h"
#include "xbase/cdx_page.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/recno_index.h"

namespace xbase {

constexpr uint64_t kCdxLockByte = 0x7FFFFFFE;

struct CdxRestart {};  // thrown inside a read when the file changed under it

class CdxStore {
 public:
  // The decoded pages of the index a seek in a large tag lands on stay within cacheBytes: a page
  // of short keys decodes to a kilobyte or two, one of long keys to more.
  CdxStore(std::unique_ptr<FileHandle> file, bool readOnly, size_t cacheBytes = size_t(24) << 20);
  ~CdxStore();

  FileHandle& file() { return *file_; }
  bool readOnly() const { return readOnly_; }
  const std::string& path() const { return file_->path(); }
  void setLockWait(std::chrono::milliseconds w) { lockWait_ = w; }
  void setExclusive(bool on) { exclusive_ = on; }
  // Bumped whenever cached pages were dropped or rewritten: walkers holding a page re-seek.
  uint64_t generation() const { return generation_; }

  // --- reads ---
  void beginRead();
  void endRead();
  template <class F>
  auto read(F&& f) -> decltype(f()) {
    for (int attempt = 0;; ++attempt) {
      beginRead();
      try {
        if constexpr (std::is_void_v<decltype(f())>) {
          f();
          endRead();
          return;
        } else {
          auto r = f();
          endRead();
          return r;
        }
      } catch (const CdxRestart&) {
        endRead();
        if (attempt >= 8) throw XbaseError(ErrorCode::Locked, "The index " + path() + " keeps changing; try again.");
      } catch (...) {
        endRead();
        throw;
      }
    }
  }
  std::shared_ptr<const CdxNode> node(uint32_t offset, int keyLength, uint8_t pad) {
    return nodeRef(offset, keyLength, pad);
  }
  // The same without taking a share of the page: valid until the next page is asked for, for
  // a descent that only passes through.
  // `slot`, where given, is a hint of where the page lies in the cache, updated on a hit.
  const std::shared_ptr<const CdxNode>& nodeRef(uint32_t offset, int keyLength, uint8_t pad, uint32_t* slot = nullptr);
  const CdxTagHeader& tagHeader(uint32_t offset);

  // --- the write path ---
  void beginUpdate();  // exclusive lock (bounded wait), fresh view of the file
  bool updating() const { return updating_; }
  void stageNode(const CdxNode& n, const uint8_t* page);  // a page encoded by the caller
  void stageTagHeader(uint32_t offset, const CdxTagHeader& h);
  uint32_t allocPage();
  void freePage(uint32_t offset);
  bool dirty() const { return !pages_.empty() || !headers_.empty(); }
  void addIntent(const CdxIntent& i) { appendIntent(intents_, i); }
  // The records an interrupted update changed (its journal's intents), for the mend.
  const std::string& pendingIntents() const { return pending_.intents; }
  void publish();      // journals the staged pages with the intents and sets the mark
  void endUpdate();    // publishes, writes the pages in place, clears the mark, bumps the counter, unlocks
  // Drops staged pages and unlocks. After publish() the mark stays, so the next update mends
  // what this one left, as after a crash.
  void abortUpdate();

  void dropCache();

 private:
  void lockOrThrow(LockKind kind);
  struct Head {
    uint32_t counter;
    CdxJournalMark mark;
  };
  Head readHead();      // the counter and the mark, as they lie in the file
  void checkCounter();  // drops the cache when the counter or the mark moved; loads the journal
  // An exclusive open reads pages through the file's mapping (FileHandle::mapRead) while no
  // journal lies over the file; a shared one reads with calls, as another open's writes or a
  // file replaced under it would leave a mapping's pages stale.
  size_t readFile(uint64_t offset, void* buf, size_t n) {
    if (exclusive_ && pending_.extents.empty())
      if (const uint8_t* m = file_->mapRead(offset + n)) {
        std::memcpy(buf, m + offset, n);
        return n;
      }
    return pending_.readThrough(*file_, offset, buf, n);
  }
  // Opened for each use, so that a journal another open removed is never written through an old
  // handle; null (create false) when there is none.
  std::unique_ptr<FileHandle> openJournal(bool create);
  // At close: the journal file goes when no update is in flight and no mark names it, so a
  // folder keeps one only after a crash (under the exclusive lock, which every writer holds
  // from before it opens the journal until after it clears the mark).
  void removeIdleJournal();
  // Inside a read, the first page taken from the file locks it shared; when the counter moved
  // since the read began, the cache is dropped and the read restarts (CdxRestart).
  void lockForRead();
  void touch(uint32_t offset);
  void forget(uint32_t offset);  // drops the page from the cache
  // Caches the page as the most recently used, dropping the least recently used when full.
  void remember(uint32_t offset, std::shared_ptr<const CdxNode> n);

  std::unique_ptr<FileHandle> file_;
  bool readOnly_;
  bool exclusive_ = false;
  size_t budget_;
  std::chrono::milliseconds lockWait_{5000};
  uint32_t counter_ = 0;
  bool counterKnown_ = false;
  uint64_t generation_ = 0;
  int readDepth_ = 0;
  bool readLocked_ = false;
  bool updating_ = false;

  // Decoded pages by offset, in slots found through one flat index; the slot unused longest gives
  // way by the clock rule, so a hit only marks its slot. The key length and where the keys lie
  // are kept beside the node, so a hit asks for the node and its keys at once instead of
  // reaching the keys through the node.
  struct Cached {
    uint32_t offset = 0;  // 0: a free slot
    bool used = false;
    int keyLength = 0;
    uint32_t bytes = 0;
    std::shared_ptr<const CdxNode> node;
    const char* keys = nullptr;
    size_t keyBytes = 0;
  };
  Cached* cached(uint32_t offset);
  void evictOne();  // the slot the clock hand finds unused longest
  std::vector<Cached> cache_;
  std::vector<uint32_t> freeSlots_;
  RecnoIndex slotOf_;  // page offset -> slot
  size_t reserved_ = 0;  // slots slotOf_ has room for
  size_t hand_ = 0;
  size_t bytes_ = 0;     // of the cached pages
  std::map<uint32_t, CdxTagHeader> headerCache_;

  // Staged writes of the current update.
  std::map<uint32_t, std::array<uint8_t, kCdxPage>> pages_;
  std::map<uint32_t, std::shared_ptr<const CdxNode>> stagedNodes_;
  std::map<uint32_t, CdxTagHeader> headers_;
  uint32_t freeList_ = 0;
  uint32_t fileEnd_ = 0;
  bool freeListChanged_ = false;
  std::string intents_;
  bool published_ = false;

  // The journal the mark names, laid over every read of the file.
  CdxJournalMark mark_;
  CdxJournal pending_;
  uint8_t headRest_[20] = {};  // header bytes 12..31, rewritten as they are with the counter
};

}  // namespace xbase
