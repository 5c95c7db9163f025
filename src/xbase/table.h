// One open of a table's files (.dbf, .fpt, structural .cdx) with its open lock, its record and
// header locks, its read cache, and THE write path: every record write of the engine (append,
// replace, delete, recall, a buffer's commit, appendFrom) goes through prepare() + apply(), which
// keep the memo file, the records, the header count and the index in step under the locks.
// Internal to the engine: forms and programs use Cursor.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "xbase/cursor.h"
#include "xbase/dbf_header.h"
#include "xbase/fpt_file.h"
#include "xbase/lock_scheme.h"
#include "xbase/record_cache.h"

namespace xbase {

class Table;

// A record image of a table as a RecordSource; memo fields read through the table.
class ImageRecord final : public RecordSource {
 public:
  ImageRecord(Table& t, const uint8_t* rec, uint32_t recno) : table_(t), rec_(rec), recno_(recno) {}
  const TableSchema& schema() const override;
  const uint8_t* record() const override { return rec_; }
  std::string memoBytes(const FieldDef& field) const override;
  CodePage codePage() const override;
  uint32_t recno() const override { return recno_; }

 private:
  Table& table_;
  const uint8_t* rec_;
  uint32_t recno_;
};

struct MemoChange {
  int field = 0;                          // index in the schema
  std::string text;                       // the new memo ("" clears it)
  std::optional<std::string> seenText;    // the memo as the edit saw it: compared at commit
};

struct RecordWrite {
  uint32_t recno = 0;                  // 0: an append
  std::optional<std::string> before;   // the image the edit started from: compared at commit
  std::string after;                   // the record to write (memo pointers are set by apply)
  std::vector<MemoChange> memos;
  // Filled by prepare/apply:
  std::string disk;                    // the record as it lay on disk under the lock
  uint32_t finalRecno = 0;             // where it was written
};

struct CommitState {
  std::vector<uint32_t> autoLocked;  // record locks prepare took and release() gives back
  bool prepared = false;
};

class Table {
 public:
  enum class Read { Sequential, Random, Fresh };

  // Opens the table at dbfPath (found without regard to case; a pending file installation is
  // finished first). Throws NotFound, InUse, Corrupt.
  static std::unique_ptr<Table> open(const std::string& dbfPath, const OpenOptions& options);
  // Builds a Table over a .dbf handle whose open lock the caller already holds.
  static std::unique_ptr<Table> adopt(std::unique_ptr<FileHandle> dbf, const std::string& dbfPath,
                                      const OpenOptions& options);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }  // the file name, for messages
  const DbfHeader& header() const { return header_; }
  const TableSchema& schema() const { return header_.schema; }
  TableVariant variant() const { return header_.variant(); }
  CodePage codePage() const { return codePageFromMark(header_.codePageMark); }
  bool exclusive() const { return options_.exclusive; }
  bool readOnly() const { return options_.readOnly; }
  std::chrono::milliseconds lockWait() const { return options_.lockWait; }
  const OpenOptions& options() const { return options_; }
  FptFile* fpt() { return fpt_.get(); }
  FileHandle& dbf() { return *dbf_; }
  StructuralIndex* index() { return index_.get(); }
  const LockScheme& lockScheme() const { return scheme_; }

  uint32_t count() const { return header_.recordCount; }  // as last read
  uint32_t refreshCount();  // from the header (an exclusive open knows it)
  // Reads record recno into out (recordLength bytes); false when recno is out of range.
  bool read(uint32_t recno, uint8_t* out, Read mode);
  // The bytes of record recno in the sequential read cache (valid until the next read), read a
  // page at a time as read(Sequential) does; null when recno is out of range.
  const uint8_t* peek(uint32_t recno);
  // The bytes read(mode) would copy out, where the open holds them (valid until the next read):
  // the mapping of an exclusive open, the read cache. Null when the read must go to the file
  // (a fresh read, or any read of a shared open but a sequential one) or recno is out of range.
  const uint8_t* view(uint32_t recno, Read mode);
  // Record recno in the mapping of an exclusive open (valid while the open lasts), as read()
  // would copy it; null when the open does not map the file or the record is held back.
  const uint8_t* mappedRecord(uint32_t recno) {
    if (recno == 0 || recno > header_.recordCount || (recno > flushed_ && !batch_.empty())) return nullptr;
    return mapped(recno);
  }
  // Whether record recno is marked deleted, where the open knows it without touching the record
  // (an exclusive open keeps the marks it gathered, see marks_); -1 where it does not.
  int knownDeleted(uint32_t recno) {
    if (!mapReads_ || !batch_.empty() || recno == 0 || recno > header_.recordCount) return -1;
    size_t run = (recno - 1) / kMarkRun;
    if ((run >= marksGathered_.size() || !marksGathered_[run]) && !gatherMarks(run)) return -1;
    return int(marks_[(recno - 1) / 64] >> ((recno - 1) % 64) & 1);
  }
  // The memo a field of this record image points to ("" when none).
  std::string memo(const FieldDef& f, const uint8_t* rec);

  bool lockRecord(uint32_t recno);  // bounded wait; true when held
  bool holdsLock(uint32_t recno) const { return locks_.count(recno) != 0; }
  void unlockRecord(uint32_t recno);
  void unlockAll();

  // The write path. prepare() locks every updated record it does not hold (bounded wait; throws
  // Locked) and compares each with the image its edit started from (throws Conflict); nothing
  // is written by it. apply() writes. release() gives back the locks prepare took. On any throw
  // from prepare, nothing was written and its locks are given back.
  void prepare(std::vector<RecordWrite>& writes, CommitState& st);
  void apply(std::vector<RecordWrite>& writes, CommitState& st);
  void release(CommitState& st);
  void commit(std::vector<RecordWrite>& writes);
  // What the next writer does first, on its own: under the header lock, mends the keys an
  // interrupted save left unsettled and drops the records it left past the count.
  void recover();

  // Every record, deleted ones included, in record order (for index builds).
  RecordScan scanAll();

  // Maintenance under exclusive use.
  void setIndexFlag(bool on);
  void attachIndex(std::unique_ptr<StructuralIndex> idx) {
    index_ = std::move(idx);
    if (index_ && exclusive()) index_->setExclusive(true);
  }
  void detachIndex() { index_.reset(); }
  std::string cdxPath() const;  // the existing index file, or the name a new one gets
  std::string fptPath() const { return fptPath_; }
  void zapFiles();
  // Writes what an exclusive open holds back (batched appends, the memo file's next-free
  // pointer). Every read of a held-back record, every whole-table operation and close() do it.
  void flush();
  void close();
  // For a repair run by another program (setAsideTablesIn, cursor.h): what the open holds back
  // is written and its locks are given back, its files staying open; takeBack() takes its open
  // lock again and is false when that is refused.
  void letGo();
  bool takeBack();

 private:
  Table() = default;
  void requireWritable() const;
  [[noreturn]] void lockedError(const std::string& what) const;
  RecordLookup diskLookup();  // records as they lie on disk, for the index's mend
  bool gatherMarks(size_t run);
  void keepMark(uint32_t recno, bool deleted);  // after this open wrote the record
  // Record recno in the file's mapping; null when the open reads with system calls.
  const uint8_t* mapped(uint32_t recno) {
    if (!mapReads_) return nullptr;
    uint64_t at = header_.recordOffset(recno);
    const uint8_t* base = dbf_->mapRead(at + header_.recordLength);
    return base ? base + at : nullptr;
  }
  // Complete or torn records a killed writer left past the count: never counted, so dropped.
  // The caller holds the header lock (or the table exclusively) and knows the count.
  void dropLeftovers();

  std::string path_, name_, fptPath_;
  OpenOptions options_;
  std::unique_ptr<FileHandle> dbf_;
  std::unique_ptr<FptFile> fpt_;
  std::unique_ptr<StructuralIndex> index_;
  DbfHeader header_;
  LockScheme scheme_;
  std::unique_ptr<RecordCache> cache_;
  std::set<uint32_t> locks_;
  int stampedDay_ = -1;
  // An exclusive open of a table without an index writes appended records in batches: the
  // records of batch_ follow record flushed_, and the header's count moves when they are down.
  std::string batch_;
  uint32_t flushed_ = 0;
  // An exclusive open reads the records through a mapping of the file (FileHandle::mapRead):
  // no other open writes, and this open's own writes reach the mapping through the page cache.
  bool mapReads_ = false;
  // The deleted marks of a mapped open, a bit a record, gathered from the mapping a run of
  // records at a time when first asked for and kept by this open's writes, so a skip over a tag
  // learns whether the record it lands on is deleted without reading the record.
  static constexpr uint32_t kMarkRun = 1024;
  std::vector<uint64_t> marks_;
  std::vector<uint8_t> marksGathered_;  // by run
  size_t runsGathered_ = 0;             // one at a time
};

// True when a fresh open cannot take the write lock on the open byte: the in-use test.
bool tableInUse(const std::string& dbfPath);

// Every open and creation of a structural index goes through these two, so tests can put a fake
// index in place of the index engine and watch the write hooks.
std::unique_ptr<StructuralIndex> openIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                               bool readOnly);
std::unique_ptr<StructuralIndex> createIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp);
struct IndexEngine {
  std::function<std::unique_ptr<StructuralIndex>(const std::string&, const TableSchema&, CodePage, bool)> open;
  std::function<std::unique_ptr<StructuralIndex>(const std::string&, const TableSchema&, CodePage)> create;
};
void setIndexEngineForTests(IndexEngine engine);  // empty members: the real engine

// Every .dbf and .fpt the engine opens goes through this, so tests can inject faults (a writer
// that dies at a chosen write). Empty: the real files.
using FileOpener = std::function<std::unique_ptr<FileHandle>(const std::string& path, OpenMode mode)>;
std::unique_ptr<FileHandle> openTableFile(const std::string& path, OpenMode mode);
void setFileOpenerForTests(FileOpener opener);

}  // namespace xbase
