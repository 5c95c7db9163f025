#include "xbase/table.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <thread>

#include "xbase/error.h"
#include "xbase/record_ranges.h"
#include "xbase/table_files.h"

namespace xbase {

const TableSchema& ImageRecord::schema() const { return table_.schema(); }
std::string ImageRecord::memoBytes(const FieldDef& field) const { return table_.memo(field, rec_); }
CodePage ImageRecord::codePage() const { return table_.codePage(); }

namespace {

int todayKey() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year * 400 + tm.tm_yday;
}

bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace

std::unique_ptr<Table> Table::open(const std::string& dbfPath, const OpenOptions& options) {
  finishPendingInstall(dbfPath);
  std::string actual = findFileNoCase(folderOf(dbfPath), fileNameOf(dbfPath));
  if (actual.empty()) throw XbaseError(ErrorCode::NotFound, "Table " + dbfPath + " not found");
  OpenOptions opts = options;
  if (!opts.readOnly && !writable(actual)) {
    if (opts.exclusive)
      throw XbaseError(ErrorCode::Io, "Table " + actual + " is read-only and cannot be opened exclusively");
    opts.readOnly = true;
  }
  auto f = openTableFile(actual, opts.readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  if (!f->tryLock(kOpenLockByte, 1, opts.exclusive ? LockKind::Exclusive : LockKind::Shared)) {
    throw XbaseError(ErrorCode::InUse, opts.exclusive
                                           ? "Table " + fileNameOf(actual) + " is in use by another workstation"
                                           : "Table " + fileNameOf(actual) + " is open exclusively by another workstation");
  }
  // The next writer clears what a killed pack or copy left: with the table open here, no pack
  // of it can be running.
  if (!opts.readOnly) removeLeftoverNewFiles(actual);
  return adopt(std::move(f), actual, opts);
}

std::unique_ptr<Table> Table::adopt(std::unique_ptr<FileHandle> dbf, const std::string& dbfPath,
                                    const OpenOptions& options) {
  std::unique_ptr<Table> t(new Table());
  t->path_ = dbfPath;
  t->name_ = fileNameOf(dbfPath);
  t->options_ = options;
  t->dbf_ = std::move(dbf);
  t->header_ = readDbfHeader(*t->dbf_, t->name_);
  uint64_t size = t->dbf_->size();
  if (t->header_.endOffset() > size) {
    uint64_t held = (size - t->header_.headerLength) / t->header_.recordLength;
    throw XbaseError(ErrorCode::Corrupt, t->name_ + " is damaged: the header counts " +
                                             std::to_string(t->header_.recordCount) + " records but the file holds " +
                                             std::to_string(held));
  }
  t->scheme_ = lockSchemeFor(t->variant(), t->header_.hasStructuralIndex(), t->header_.headerLength,
                             t->header_.recordLength);
  t->flushed_ = t->header_.recordCount;
  t->cache_ = std::make_unique<RecordCache>(t->header_.headerLength, t->header_.recordLength);
  t->mapReads_ = options.exclusive;
  if (t->schema().hasMemo()) {
    t->fptPath_ = findCompanion(dbfPath, ".fpt");
    if (t->fptPath_.empty())
      throw XbaseError(ErrorCode::Corrupt, "The memo file of " + t->name_ + " is missing");
    bool ro = options.readOnly || !writable(t->fptPath_);
    if (ro && !options.readOnly) t->options_.readOnly = true;
    t->fpt_ = FptFile::open(openTableFile(t->fptPath_, ro ? OpenMode::ReadOnly : OpenMode::ReadWrite),
                            fileNameOf(t->fptPath_));
    if (options.exclusive) t->fpt_->setExclusive(true);
  } else {
    t->fptPath_ = companionPath(dbfPath, ".fpt");
  }
  if (t->header_.hasStructuralIndex() && !(options.ignoreIndex && options.exclusive)) {
    std::string cdx = findCompanion(dbfPath, ".cdx");
    // Without its file the table still opens (the scan reports the missing index); while the
    // index engine is absent, tables open as tables without an index.
    if (!cdx.empty()) {
      try {
        t->attachIndex(openIndexFile(cdx, t->schema(), t->codePage(), t->options_.readOnly));
      } catch (const XbaseError& e) {
        if (e.code() != ErrorCode::Unsupported) throw;
      }
    }
  }
  return t;
}

Table::~Table() {
  try {
    close();
  } catch (...) {
  }
}

void Table::flush() {
  if (fpt_ && !readOnly()) fpt_->flush();
  if (batch_.empty()) return;
  batch_ += char(dbf::kEndOfFile);
  try {
    dbf_->writeAt(header_.recordOffset(flushed_ + 1), batch_.data(), batch_.size());
    stampToday(header_);
    writeDbfCounts(*dbf_, header_);
  } catch (...) {
    batch_.pop_back();  // held back as it was: the next flush writes it again, then the count
    throw;
  }
  batch_.clear();
  flushed_ = header_.recordCount;
}

void Table::close() {
  if (!dbf_) return;
  struct Release {
    Table* t;
    ~Release() {
      try {
        t->unlockAll();
      } catch (...) {
      }
      t->index_.reset();
      t->fpt_.reset();
      t->dbf_.reset();
    }
  } release{this};
  flush();
}

void Table::letGo() {
  flush();
  unlockAll();
  dbf_->unlock(kOpenLockByte, 1);
}

bool Table::takeBack() {
  return dbf_->tryLock(kOpenLockByte, 1, options_.exclusive ? LockKind::Exclusive : LockKind::Shared);
}

uint32_t Table::refreshCount() {
  if (exclusive()) return header_.recordCount;
  uint32_t n = readDbfRecordCount(*dbf_);
  if (n < header_.recordCount) cache_->clear();
  header_.recordCount = n;
  return n;
}

bool Table::read(uint32_t recno, uint8_t* out, Read mode) {
  size_t rl = header_.recordLength;
  if (const uint8_t* p = view(recno, mode)) {
    std::memcpy(out, p, rl);
    return true;
  }
  if (recno == 0 || recno > header_.recordCount) return false;
  if (dbf_->readAt(header_.recordOffset(recno), out, rl) != rl)
    throw XbaseError(ErrorCode::Corrupt, name_ + " is damaged: record " + std::to_string(recno) + " is cut short");
  cache_->update(recno, out);
  return true;
}

const uint8_t* Table::view(uint32_t recno, Read mode) {
  if (recno == 0 || recno > header_.recordCount) return nullptr;
  if (recno > flushed_ && !batch_.empty()) flush();
  // Through the mapping every read is as fresh as a read call: nobody else writes.
  if (const uint8_t* m = mapped(recno)) [[likely]] return m;
  if (mode == Read::Sequential) return peek(recno);
  if (mode == Read::Random && exclusive()) {  // nobody else writes: the cache holds
    const uint8_t* p = cache_->record(*dbf_, recno, batch_.empty() ? header_.recordCount : flushed_);
    if (!p) throw XbaseError(ErrorCode::Corrupt, name_ + " is damaged: record " + std::to_string(recno) + " is cut short");
    return p;
  }
  return nullptr;
}

bool Table::gatherMarks(size_t run) {
  const uint32_t count = header_.recordCount;
  const uint8_t* end = mapped(count);
  if (!end) return false;
  const uint8_t* base = end - header_.recordOffset(count);
  size_t runs = (size_t(count) + kMarkRun - 1) / kMarkRun;
  if (marksGathered_.size() < runs) marksGathered_.resize(runs, 0);
  if (marks_.size() < runs * (kMarkRun / 64)) marks_.resize(runs * (kMarkRun / 64), 0);
  // Each run's marks lie in words of their own, so runs are gathered side by side.
  auto gather = [&](size_t from, size_t to) {
    for (size_t g = from; g < to; ++g) {
      if (marksGathered_[g]) continue;
      uint32_t first = uint32_t(g * kMarkRun) + 1, last = std::min(first + kMarkRun - 1, count);
      for (uint32_t r = first; r <= last; ++r) {
        uint64_t bit = uint64_t(1) << ((r - 1) % 64);
        if (base[header_.recordOffset(r)] == '*') marks_[(r - 1) / 64] |= bit;
        else marks_[(r - 1) / 64] &= ~bit;
      }
      marksGathered_[g] = 1;
    }
  };
  // A walk that has landed in a 64th of the runs one by one is spread over the table: the
  // rest is gathered at once on the cores, which costs what reading it through the mapping
  // would, and spares the walk a fault on every page it lands on.
  if (++runsGathered_ * 64 < runs || runs < 64) {
    gather(run, run + 1);
    return true;
  }
  size_t parts = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> threads;
  for (size_t p = 1; p < parts; ++p) threads.emplace_back(gather, runs * p / parts, runs * (p + 1) / parts);
  gather(0, runs / parts);
  for (auto& t : threads) t.join();
  return true;
}

void Table::keepMark(uint32_t recno, bool deleted) {
  size_t run = (recno - 1) / kMarkRun;
  if (run >= marksGathered_.size() || !marksGathered_[run]) return;  // gathered from the file when asked for
  uint64_t bit = uint64_t(1) << ((recno - 1) % 64);
  if (deleted) marks_[(recno - 1) / 64] |= bit;
  else marks_[(recno - 1) / 64] &= ~bit;
}

const uint8_t* Table::peek(uint32_t recno) {
  if (recno == 0 || recno > header_.recordCount) return nullptr;
  if (recno > flushed_ && !batch_.empty()) flush();
  if (const uint8_t* m = mapped(recno)) return m;
  // A page stops at the records on disk: held-back appends are not there yet, and the bytes
  // past them may be a killed writer's leftovers.
  uint32_t onDisk = batch_.empty() ? header_.recordCount : flushed_;
  const uint8_t* p = cache_->page(*dbf_, recno, onDisk);
  if (!p) throw XbaseError(ErrorCode::Corrupt, name_ + " is damaged: record " + std::to_string(recno) + " is cut short");
  return p;
}

std::string Table::memo(const FieldDef& f, const uint8_t* rec) {
  if (!isMemoType(f.type)) return {};
  uint32_t block = readMemoRef(f, rec, variant());
  if (block == 0) return {};
  if (!fpt_) throw XbaseError(ErrorCode::Corrupt, "The memo file of " + name_ + " is missing");
  return fpt_->read(block);
}

bool Table::lockRecord(uint32_t recno) {
  if (holdsLock(recno)) return true;
  // A record lock is taken to change the record; a file opened read-only cannot carry it.
  if (readOnly()) {
    if (!writable(path_)) throw XbaseError(ErrorCode::Io, "Table " + path_ + " is read-only and cannot be changed");
    requireWritable();
  }
  if (!exclusive() && !lockWithTimeout(*dbf_, scheme_.recordByte(recno), 1, LockKind::Exclusive, lockWait()))
    return false;
  locks_.insert(recno);
  return true;
}

void Table::unlockRecord(uint32_t recno) {
  if (!locks_.erase(recno)) return;
  if (!exclusive()) dbf_->unlock(scheme_.recordByte(recno), 1);
}

void Table::unlockAll() {
  while (!locks_.empty()) unlockRecord(*locks_.begin());
}

void Table::requireWritable() const {
  if (readOnly()) throw XbaseError(ErrorCode::Invalid, "Table " + name_ + " is open read-only");
}

void Table::lockedError(const std::string& what) const {
  throw XbaseError(ErrorCode::Locked, what + " is locked by another workstation");
}

void Table::prepare(std::vector<RecordWrite>& writes, CommitState& st) {
  requireWritable();
  st = CommitState{};
  size_t rl = header_.recordLength;
  try {
    for (auto& w : writes) {
      if (w.after.size() != rl) throw XbaseError(ErrorCode::Invalid, "A record of the wrong length for " + name_);
      if (w.recno == 0) continue;
      std::string label = "Record " + std::to_string(w.recno) + " of " + name_;
      if (!holdsLock(w.recno)) {
        if (!lockRecord(w.recno)) lockedError(label);
        st.autoLocked.push_back(w.recno);
      }
      if (w.recno > header_.recordCount) refreshCount();
      w.disk.assign(rl, '\0');
      if (!read(w.recno, reinterpret_cast<uint8_t*>(w.disk.data()), Read::Fresh))
        throw XbaseError(ErrorCode::NotFound, label + " does not exist");
      bool changed = w.before && *w.before != w.disk;
      for (const auto& m : w.memos) {
        if (changed || !m.seenText) continue;
        changed = memo(schema().field(size_t(m.field)), reinterpret_cast<const uint8_t*>(w.disk.data())) != *m.seenText;
      }
      if (changed)
        throw XbaseError(ErrorCode::Conflict,
                         label + " was changed by another workstation; your changes were not saved");
    }
  } catch (...) {
    release(st);
    throw;
  }
  st.prepared = true;
}

void Table::apply(std::vector<RecordWrite>& writes, CommitState& st) {
  if (!st.prepared) throw XbaseError(ErrorCode::Invalid, "A commit of " + name_ + " was not prepared");
  size_t rl = header_.recordLength;
  bool appends = false, memos = false;
  for (const auto& w : writes) {
    appends |= w.recno == 0;
    memos |= !w.memos.empty();
  }
  if (memos && !fpt_)
    throw XbaseError(ErrorCode::Invalid, "Table " + name_ + " has no memo file");
  // Appends and memo allocation both move an end of file: they happen under the header lock.
  bool headerLock = (appends || memos) && !exclusive();
  if (headerLock && !lockWithTimeout(*dbf_, scheme_.headerByte(), 1, LockKind::Exclusive, lockWait()))
    lockedError("Table " + name_);
  bool indexBegun = false;
  try {
    if (index_) {
      index_->beginUpdate();
      indexBegun = true;
      index_->mendInterrupted(diskLookup());
    }
    uint32_t n = appends || headerLock ? refreshCount() : header_.recordCount;
    uint32_t next = n;
    for (auto& w : writes) w.finalRecno = w.recno == 0 ? ++next : w.recno;
    // Every key of every record is computed before anything is written: a key that cannot be
    // evaluated must refuse the commit, not leave a record on disk that its index lacks.
    if (index_) {
      std::vector<TagDef> tags = index_->tags();
      for (auto& w : writes) {
        ImageRecord after(*this, reinterpret_cast<const uint8_t*>(w.after.data()), w.finalRecno);
        for (const auto& t : tags) {
          try {
            (void)index_->recordKey(t.name, after);
          } catch (const std::exception& e) {
            throw XbaseError(ErrorCode::Invalid, "The record cannot be saved: its key for the index tag " +
                                                     t.name + " of " + name_ + " cannot be formed (" +
                                                     e.what() + ")");
          }
        }
      }
    }
    if ((headerLock || exclusive()) && batch_.empty()) dropLeftovers();

    // Order of the writes, so that a writer killed at any point leaves a table that opens with
    // every committed record whole and found through every tag: (1) memo blocks, each before
    // the memo file's next-free pointer moves past it; (2) the index changes, staged and
    // published to the index's journal (cdx_journal.h), which every reader lays over the index
    // from then on; (3) records changed in place, then the appended records with the
    // end-of-file marker behind them in one write; (4) the header's record count; (5) the index
    // pages in place, clearing the journal's mark. A kill before (4) leaves complete records
    // beyond the count, whose keys readers ignore; the next writer drops them (dropLeftovers)
    // and sets the keys of every record the journal lists from the record on disk
    // (mendInterrupted). A kill never leaves a count beyond the file, nor a counted record
    // pointing at memo blocks not yet written, nor a counted record missing from a tag. A memo
    // rewritten in its own blocks is one write of its block header and data. An exclusive
    // open of a table without an index holds its appends back, their memo blocks too, and
    // writes them in batches in the same order (memo blocks, records, then the count), so a
    // writer killed there loses the batch in hand but never leaves a half-written table.
    // Memo blocks appended in one commit (or one batch) go down in one write. Under the
    // header lock the memo file is this commit's own: its next-free pointer and size are read
    // once and the pointer written once, after the blocks.
    if (memos && !exclusive()) fpt_->setExclusive(true);
    for (auto& w : writes) {
      for (const auto& m : w.memos) {
        const FieldDef& f = schema().field(size_t(m.field));
        uint32_t old = w.recno ? readMemoRef(f, reinterpret_cast<const uint8_t*>(w.disk.data()), variant()) : 0;
        uint32_t block = fpt_->write(m.text, old);
        writeMemoRef(f, reinterpret_cast<uint8_t*>(w.after.data()), variant(), block);
      }
    }
    if (memos && !exclusive()) fpt_->setExclusive(false);
    // Appends an exclusive open holds back keep their memo blocks in the memo file's run: both
    // go down at flush(), blocks first. Anything written now needs its blocks down first.
    bool heldBack = appends && exclusive() && !index_;
    bool inPlace = false;
    for (const auto& w : writes) inPlace |= w.recno != 0;
    if (memos && exclusive() && (!heldBack || inPlace)) fpt_->flushBlocks();
    if (index_) {
      for (auto& w : writes) {
        ImageRecord after(*this, reinterpret_cast<const uint8_t*>(w.after.data()), w.finalRecno);
        if (w.recno == 0) {
          index_->recordChanged(w.finalRecno, nullptr, after);
        } else {
          ImageRecord before(*this, reinterpret_cast<const uint8_t*>(w.disk.data()), w.recno);
          index_->recordChanged(w.finalRecno, &before, after);
        }
      }
      index_->publishUpdate();
    }
    for (auto& w : writes)
      if (w.recno != 0) dbf_->writeAt(header_.recordOffset(w.recno), w.after.data(), rl);
    if (heldBack) {
      // Held back and written in batches (flush()); the count moves when they are down.
      size_t held = batch_.size();
      for (auto& w : writes)
        if (w.recno == 0) batch_ += w.after;
      header_.recordCount = next;
      if (batch_.size() >= (1u << 20)) {
        try {
          flush();
        } catch (...) {  // this commit fails whole: its records leave the batch
          batch_.resize(held);
          header_.recordCount = n;
          throw;
        }
      }
    } else if (appends) {
      std::string buf;
      buf.reserve(size_t(next - n) * rl + 1);
      for (auto& w : writes)
        if (w.recno == 0) buf += w.after;
      buf += char(dbf::kEndOfFile);
      dbf_->writeAt(header_.recordOffset(n + 1), buf.data(), buf.size());
      header_.recordCount = next;
      stampToday(header_);
      writeDbfCounts(*dbf_, header_);
      stampedDay_ = todayKey();
    } else if (stampedDay_ != todayKey()) {
      stampToday(header_);
      writeDbfDate(*dbf_, header_);
      stampedDay_ = todayKey();
    }
    for (auto& w : writes) {
      cache_->update(w.finalRecno, reinterpret_cast<const uint8_t*>(w.after.data()));
      keepMark(w.finalRecno, w.after[0] == '*');
    }
    if (index_) {
      indexBegun = false;
      index_->endUpdate();
    }
  } catch (...) {
    marksGathered_.clear();  // records may be on disk that the marks do not show
    runsGathered_ = 0;
    if (memos && !exclusive() && fpt_) {
      try {
        fpt_->setExclusive(false);
      } catch (...) {
      }
    }
    if (indexBegun) {
      try {
        index_->abortUpdate();  // once published, the next writer mends as after a crash
      } catch (...) {
      }
    }
    if (headerLock) dbf_->unlock(scheme_.headerByte(), 1);
    throw;
  }
  if (headerLock) dbf_->unlock(scheme_.headerByte(), 1);
}

RecordLookup Table::diskLookup() {
  return [this](uint32_t recno, const std::function<void(const RecordSource*)>& use) {
    if (recno == 0 || recno > refreshCount()) return use(nullptr);
    std::string rec(header_.recordLength, '\0');
    read(recno, reinterpret_cast<uint8_t*>(rec.data()), Read::Fresh);
    ImageRecord image(*this, reinterpret_cast<const uint8_t*>(rec.data()), recno);
    use(&image);
  };
}

void Table::dropLeftovers() {
  uint64_t end = header_.endOffset();
  if (dbf_->size() <= end + 1) return;
  dbf_->truncate(end + 1);
  uint8_t eof = dbf::kEndOfFile;
  dbf_->writeAt(end, &eof, 1);
  cache_->clear();
}

void Table::recover() {
  requireWritable();
  flush();
  bool headerLock = !exclusive();
  if (headerLock && !lockWithTimeout(*dbf_, scheme_.headerByte(), 1, LockKind::Exclusive, lockWait()))
    lockedError("Table " + name_);
  try {
    refreshCount();
    if (index_) {
      index_->beginUpdate();
      try {
        index_->mendInterrupted(diskLookup());
      } catch (...) {
        index_->abortUpdate();
        throw;
      }
      index_->endUpdate();
    }
    dropLeftovers();
  } catch (...) {
    if (headerLock) dbf_->unlock(scheme_.headerByte(), 1);
    throw;
  }
  if (headerLock) dbf_->unlock(scheme_.headerByte(), 1);
}

void Table::release(CommitState& st) {
  for (uint32_t r : st.autoLocked) unlockRecord(r);
  st.autoLocked.clear();
  st.prepared = false;
}

void Table::commit(std::vector<RecordWrite>& writes) {
  CommitState st;
  prepare(writes, st);
  try {
    apply(writes, st);
  } catch (...) {
    release(st);
    throw;
  }
  release(st);
}

RecordScan Table::scanAll() {
  flush();
  // In order, each record is handed as it lies in the read cache, not copied out: the visitor
  // reads it during its call only. By range, straight from the file (everything is flushed).
  RecordScan scan(fileRangeScan(*dbf_, header_, header_.recordCount), header_.recordCount);
  scan.all = [this](const RecordVisitor& visit) {
    for (uint32_t r = 1; r <= header_.recordCount; ++r) {
      ImageRecord rec(*this, peek(r), r);
      visit(r, rec);
    }
  };
  return scan;
}

void Table::setIndexFlag(bool on) {
  requireWritable();
  flush();
  uint8_t flags = on ? uint8_t(header_.flags | dbf::kFlagStructuralIndex)
                     : uint8_t(header_.flags & ~dbf::kFlagStructuralIndex);
  dbf_->writeAt(dbf::kFlagsOffset, &flags, 1);
  header_.flags = flags;
  scheme_ = lockSchemeFor(variant(), header_.hasStructuralIndex(), header_.headerLength, header_.recordLength);
}

std::string Table::cdxPath() const { return companionPath(path_, ".cdx"); }

void Table::zapFiles() {
  requireWritable();
  // The count goes to zero before the file shrinks, so a kill in between leaves a table that
  // opens (empty, with bytes past its end).
  batch_.clear();
  header_.recordCount = 0;
  flushed_ = 0;
  stampToday(header_);
  writeDbfCounts(*dbf_, header_);
  dbf_->truncate(header_.headerLength);
  uint8_t eof = dbf::kEndOfFile;
  dbf_->writeAt(header_.headerLength, &eof, 1);
  if (fpt_) fpt_->reset();
  cache_->clear();
  marksGathered_.clear();
  runsGathered_ = 0;
}

namespace {
IndexEngine& testEngine() {
  static IndexEngine e;
  return e;
}
}  // namespace

std::unique_ptr<StructuralIndex> openIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                               bool readOnly) {
  if (testEngine().open) return testEngine().open(cdxPath, schema, cp, readOnly);
  return openStructuralIndex(cdxPath, schema, cp, readOnly);
}

std::unique_ptr<StructuralIndex> createIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp) {
  if (testEngine().create) return testEngine().create(cdxPath, schema, cp);
  return createStructuralIndex(cdxPath, schema, cp);
}

void setIndexEngineForTests(IndexEngine engine) { testEngine() = std::move(engine); }

namespace {
FileOpener& testOpener() {
  static FileOpener o;
  return o;
}
}  // namespace

std::unique_ptr<FileHandle> openTableFile(const std::string& path, OpenMode mode) {
  return testOpener() ? testOpener()(path, mode) : openFile(path, mode);
}

void setFileOpenerForTests(FileOpener opener) { testOpener() = std::move(opener); }

bool tableInUse(const std::string& dbfPath) {
  std::string actual = findFileNoCase(folderOf(dbfPath), fileNameOf(dbfPath));
  if (actual.empty()) return false;
  if (!writable(actual)) {
    auto f = openFile(actual, OpenMode::ReadOnly);
    return !f->tryLock(kOpenLockByte, 1, LockKind::Shared);
  }
  auto f = openFile(actual, OpenMode::ReadWrite);
  return !f->tryLock(kOpenLockByte, 1, LockKind::Exclusive);
}

}  // namespace xbase
