// The contract between a table and its structural compound index. The table calls the write
// hooks inside every commit; cursors walk and seek through TagWalker. The CDX implementation
// lives in cdx_*.{h,cpp}.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/expression.h"
#include "xbase/field.h"

namespace xbase {

struct TagDef {
  std::string name;         // at most 10 characters, stored upper case
  std::string keyExpr;
  std::string forExpr;      // empty: every record
  bool descending = false;
  bool unique = false;
};

// A position in one tag, in the tag's own order (a descending tag is walked backwards, so equal
// keys come in descending record order). Records marked deleted are in the tag until the pack;
// the cursor skips them.
class TagWalker {
 public:
  virtual ~TagWalker() = default;
  virtual bool first() = 0;  // false when the tag is empty
  virtual bool last() = 0;
  virtual bool next() = 0;   // false when it moved past the end (then !valid())
  virtual bool prev() = 0;   // false when it moved before the beginning
  // Positions at the first entry, in the tag's order, whose key is not before `key` (for a
  // descending tag: not after it). `key` is an encoded key (searchKey), padded to the key length
  // with the key's pad byte. Returns true when the entry found has exactly that key.
  virtual bool seek(std::string_view key) = 0;
  // Positions at this record's entry; false when the record is not in the tag (FOR condition).
  virtual bool seekRecord(uint32_t recno, const RecordSource& rec) = 0;
  virtual bool valid() const = 0;
  virtual uint32_t recno() const = 0;
  virtual std::string key() const = 0;

  // Positions by number, for grids that jump to a row: entries are counted 0.. in the walker's
  // order, deleted records included. An index without this support counts nothing.
  virtual bool countsEntries() const { return false; }
  virtual uint64_t keyCount() { return 0; }
  virtual uint64_t ordinal() { return 0; }  // of the current entry; keyCount() when !valid()
  virtual bool seekOrdinal(uint64_t) { return false; }  // false (and !valid()) past the end
  // Entries in the tag's key order whose key is before the encoded `key` (after=false), or not
  // after it (after=true): the edges of a From/To range.
  virtual uint64_t keyRank(std::string_view, bool) { return 0; }
  // Moves whenever the index file's change counter has moved since this walker last looked.
  virtual uint64_t generation() { return 0; }
};

using RecordVisitor = std::function<void(uint32_t recno, const RecordSource& rec)>;
// Hands `use` record recno as it lies on disk now, or null when the table does not count it.
using RecordLookup = std::function<void(uint32_t recno, const std::function<void(const RecordSource*)>& use)>;
// Visits records first..last in record order; may be called from several threads at once.
using RecordRangeScan = std::function<void(uint32_t first, uint32_t last, const RecordVisitor&)>;
// Calls the visitor for every record of the table (deleted ones included), in record order. A
// table whose records several threads can read at once also hands them out by range (records
// 1..count), and a build then reads them on every core.
struct RecordScan {
  std::function<void(const RecordVisitor&)> all;
  RecordRangeScan ranges;  // empty: the records come one after the other only
  uint32_t count = 0;

  RecordScan() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, RecordScan> &&
                                              std::is_invocable_v<const F&, const RecordVisitor&>>>
  RecordScan(F f) : all(std::move(f)) {}
  RecordScan(RecordRangeScan r, uint32_t n)
      : all([r, n](const RecordVisitor& v) {
          if (n) r(1, n, v);
        }),
        ranges(std::move(r)),
        count(n) {}
  void operator()(const RecordVisitor& v) const { all(v); }
};

class StructuralIndex {
 public:
  virtual ~StructuralIndex() = default;
  virtual std::vector<TagDef> tags() const = 0;  // in the index's own order (creation order)
  virtual bool hasTag(std::string_view name) const = 0;  // case-insensitive
  virtual std::unique_ptr<TagWalker> walker(std::string_view tag) = 0;  // throws NotFound
  // The encoded search key for a value of the tag's key type, padded to the key length.
  virtual std::string searchKey(std::string_view tag, const Value& v) const = 0;
  virtual int keyLength(std::string_view tag) const = 0;
  // The encoded key of a record in the tag, or nullopt when the FOR condition excludes it.
  virtual std::optional<std::string> recordKey(std::string_view tag, const RecordSource& rec) const = 0;

  // The table is open exclusively: no other open can change the file, so cached pages are used
  // without looking at the file.
  virtual void setExclusive(bool) {}
  // A run of walker moves (a skip over many entries) that checks for other opens' writes once,
  // at its start, and holds what it locks until the run ends. Runs nest.
  virtual void beginReadRun() {}
  virtual void endReadRun() {}

  // Write path, called by the table under its own lock for every committed record change:
  // beginUpdate takes the index lock (bounded wait; throws Locked) and drops cached pages when
  // another workstation moved the change counter; mendInterrupted sets the keys of the records
  // an interrupted update left unsettled from the records on disk; recordChanged stages a
  // change; publishUpdate makes the staged changes durable for readers and for the next
  // writer's mend before the table writes its records; endUpdate writes, bumps the change
  // counter and releases the lock; abortUpdate gives up what is staged (after publishUpdate the
  // next writer mends). `before` is null for an append.
  virtual void beginUpdate() = 0;
  virtual void mendInterrupted(const RecordLookup& lookup) { (void)lookup; }
  virtual void recordChanged(uint32_t recno, const RecordSource* before, const RecordSource& after) = 0;
  virtual void publishUpdate() {}
  virtual void endUpdate() = 0;
  virtual void abortUpdate() { endUpdate(); }

  // Maintenance, with the table held exclusively.
  virtual void dropAllTags() = 0;
  // Builds the tags in the given order from every record of the scan, bottom up.
  virtual void createTags(const std::vector<TagDef>& tags, const RecordScan& scan) = 0;
  virtual void reindex(const RecordScan& scan) = 0;
};

// Open the index beside a table (readOnly for a table opened read-only); throws Corrupt/NotFound.
std::unique_ptr<StructuralIndex> openStructuralIndex(const std::string& cdxPath, const TableSchema& schema,
                                                     CodePage cp, bool readOnly);
// Creates an empty index file (no tags) at cdxPath, replacing any file there.
std::unique_ptr<StructuralIndex> createStructuralIndex(const std::string& cdxPath, const TableSchema& schema,
                                                       CodePage cp);

}  // namespace xbase
