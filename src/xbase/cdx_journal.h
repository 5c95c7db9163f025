// The journal of one index update, so that a writer killed while it rewrites index pages never
// leaves a torn tree. The writer stages its pages, writes them all to the journal file beside the
// index (NAME.cdx.journal, removed when an index is closed with no mark set) with a checksum,
// then sets the mark in the index header (16 bytes of its reserved area) naming that journal,
// writes the table's records, and only then writes the pages in place and clears the mark. While
// a mark is set, every reader lays the journal over what it reads from the index, so it sees the
// whole update whatever the pages in place hold. Without fsync this holds for a killed program,
// not for a power failure.
//
// The journal also lists the records the update changed, with the keys each tag had and got
// for them (the intents). A writer that dies after the mark may have written its records or
// not; the next writer lays the journal over the index and mends each listed record's keys to
// the record as it lies on disk (a record past the count loses its keys), inside its own update.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/file_io.h"

namespace xbase {

// Where in the index header the mark lies: zero in files of other engines and at rest.
inline constexpr uint64_t kJournalMarkAt = 32;
inline constexpr size_t kJournalMarkSize = 16;

struct CdxJournalMark {
  uint32_t offset = 0;    // of the journal in the journal file
  uint32_t length = 0;    // 0: no mark
  uint32_t checksum = 0;  // of the journal's bytes
  bool set() const { return length != 0; }
  bool operator==(const CdxJournalMark&) const = default;
};
CdxJournalMark decodeJournalMark(const uint8_t* p);  // p: kJournalMarkSize bytes
void encodeJournalMark(const CdxJournalMark& m, uint8_t* p);

struct CdxIntent {
  uint32_t recno = 0;
  uint16_t tag = 0;  // in the index's own tag order
  std::optional<std::string> oldKey, newKey;
};
void appendIntent(std::string& intents, const CdxIntent& i);
std::vector<CdxIntent> decodeIntents(std::string_view intents);  // throws Corrupt

struct CdxJournal {
  struct Extent {
    uint32_t offset = 0;
    std::string bytes;
  };
  std::vector<Extent> extents;  // in the order they apply: a later one wins
  std::string intents;

  bool empty() const { return extents.empty() && intents.empty(); }
  std::string encode() const;
  uint64_t end() const;  // the end of the furthest extent
  // Reads n bytes at offset from f with the extents laid over them; returns how many are known.
  size_t readThrough(FileHandle& f, uint64_t offset, void* buf, size_t n) const;
};

std::string journalPathFor(const std::string& cdxPath);
uint32_t journalChecksum(std::string_view blob);  // never 0
// The journal a mark names, or nullopt when the journal file does not hold it (since rewritten).
std::optional<CdxJournal> readJournal(FileHandle& journalFile, const CdxJournalMark& mark);
// Reads the mark of the index and, when set, its journal; throws Corrupt when the journal is gone.
std::optional<CdxJournal> pendingJournal(FileHandle& index);

// An index file as readers see it while a mark is set: reads go through the journal.
class JournaledFile final : public FileHandle {
 public:
  JournaledFile(FileHandle& f, CdxJournal j) : f_(f), j_(std::move(j)) {}
  size_t readAt(uint64_t o, void* b, size_t n) override { return j_.readThrough(f_, o, b, n); }
  void writeAt(uint64_t o, const void* b, size_t n) override { f_.writeAt(o, b, n); }
  uint64_t size() override { return std::max(f_.size(), j_.end()); }
  void truncate(uint64_t s) override { f_.truncate(s); }
  void sync() override { f_.sync(); }
  bool tryLock(uint64_t o, uint64_t l, LockKind k) override { return f_.tryLock(o, l, k); }
  void unlock(uint64_t o, uint64_t l) override { f_.unlock(o, l); }
  const std::string& path() const override { return f_.path(); }
  const CdxJournal& journal() const { return j_; }

 private:
  FileHandle& f_;
  CdxJournal j_;
};

}  // namespace xbase
