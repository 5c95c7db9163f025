/*
 * Checks a table and its companion files and, when asked, mends them. scanFolder and scanTable run
 * one Scanner per table, which takes the open lock, judges the header, and then checks count,
 * records, memo pointers and index in that order, since each step relies on lengths and counts
 * settled before it. The checks write their findings into one TableScan and leave flags and fault
 * lists in the Scanner; the mending step acts on those afterwards. A check that meets wrong length
 * fields reads through an overlay, while a repair writes the right ones first. reportLines turns
 * the result into text.
 */
#include "xbase/scan.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "xbase/cdx_build.h"
#include "xbase/cdx_check.h"
#include "xbase/cdx_journal.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/fpt_file.h"
#include "xbase/key_encoding.h"
#include "xbase/lock_scheme.h"
#include "xbase/record_ranges.h"
#include "xbase/table.h"
#include "xbase/table_files.h"

namespace xbase {
namespace {

// Lines naming single records, per kind and table, so a ruined table does not bury the others.
constexpr size_t kMaxRecordLines = 20;
// Used just for the memo file mendMemos makes anew; a memo file that is kept stays with the size
// judgeMemoBlockSize settled on.
constexpr uint16_t kNewMemoBlockSize = 64;

// Only `s` is lowered, so `suffix` must be given in lower case or nothing will match.
bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return lowerAscii(s.substr(s.size() - suffix.size())) == suffix;
}

std::string records(uint64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// The memo file stores its numbers high byte first, unlike the table header, which le16 reads low
// byte first.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

constexpr const char* kLeftover = ": left by an interrupted save";

// The next writer's recovery, run on its own; false when the table cannot be opened for it.
bool recoverTable(const std::string& dbfPath) {
  // A failure here is not the end of the repair: the caller takes the table again, and the checks
  // that follow judge whatever state it is in.
  try {
    OpenOptions o;
    o.exclusive = true;
    Table::open(dbfPath, o)->recover();
    return true;
  } catch (const XbaseError&) {
    return false;
  }
}

// The header's length fields as the scan judged them, laid over what the file holds: a check
// goes on past a damaged length field without writing it.
class MendedHeaderView final : public FileHandle {
 public:
  // Holds the two lengths in the byte order of header bytes 8 to 11, so readAt can lay them over a
  // read one byte at a time. The view refers to `base` and does not own it, so `base` must stay
  // open as long as the view is used.
  MendedHeaderView(FileHandle& base, uint16_t headerLength, uint16_t recordLength) : base_(base) {
    bytes_[0] = uint8_t(headerLength);
    bytes_[1] = uint8_t(headerLength >> 8);
    bytes_[2] = uint8_t(recordLength);
    bytes_[3] = uint8_t(recordLength >> 8);
  }
  size_t readAt(uint64_t offset, void* buf, size_t n) override {
    size_t got = base_.readAt(offset, buf, n);
    // Only bytes really read are replaced, hence the bound on `got` and not on `n`. A read of 4
    // bytes at offset 10 gets header bytes 10 and 11 in buf[0] and buf[1]; a read that starts at
    // 12 or later is untouched.
    for (uint64_t i = 8; i < 12; ++i)
      if (i >= offset && i < offset + got) static_cast<uint8_t*>(buf)[i - offset] = bytes_[i - 8];
    return got;
  }
  void writeAt(uint64_t offset, const void* buf, size_t n) override { base_.writeAt(offset, buf, n); }
  uint64_t size() override { return base_.size(); }
  void truncate(uint64_t size) override { base_.truncate(size); }
  void sync() override { base_.sync(); }
  bool tryLock(uint64_t offset, uint64_t length, LockKind kind) override { return base_.tryLock(offset, length, kind); }
  void unlock(uint64_t offset, uint64_t length) override { base_.unlock(offset, length); }
  const std::string& path() const override { return base_.path(); }

 private:
  FileHandle& base_;
  uint8_t bytes_[4];
};

// The lengths the header should have, with `why` naming each stored value that differs from them.
// Both lengths are filled in even when just one was wrong.
struct LengthFix {
  uint16_t headerLength, recordLength;
  std::string why;
};

// A header and record length that the field descriptors give and that the file's size bears
// out for the counted records, where the stored ones do not: the length field is what is
// damaged, not the records. nullopt when the stored lengths stand or nothing better fits.
std::optional<LengthFix> lengthFix(FileHandle& f) {
  std::optional<DescribedLengths> d = lengthsFromDescriptors(f);
  uint8_t fixed[12];
  if (!d || f.readAt(0, fixed, 12) != 12) return std::nullopt;
  // The count is taken from the raw bytes because lengthFix also runs when readDbfHeader has
  // refused the header.
  uint32_t count = uint32_t(fixed[4] | fixed[5] << 8 | fixed[6] << 16 | uint32_t(fixed[7]) << 24);
  uint16_t hl = le16(fixed + 8), rl = le16(fixed + 10);
  uint64_t size = f.size();
  // The counted records fill the file (the end marker may be missing), and the first and the
  // last begin with a deletion mark where these lengths put them.
  auto fits = [&](uint64_t h, uint64_t r) {
    // With a header of 296 bytes and 10 records of 50, `end` is 796, so the file must be 796 or
    // 797 bytes long, and a deletion mark must stand at 296 and at 746. With no records there is
    // no mark to look at and the size alone decides.
    uint64_t end = h + uint64_t(count) * r;
    if (r == 0 || (size != end + 1 && size != end)) return false;
    for (uint64_t at : {h, end - r}) {
      uint8_t mark = 0;
      if (count && (f.readAt(at, &mark, 1) != 1 || (mark != ' ' && mark != '*'))) return false;
    }
    return true;
  };
  // The last of the described header lengths serves as the lower bound: a header shorter than that
  // could not hold its descriptors. Stored lengths that meet it, agree with the fields and fit the
  // file are left alone.
  if (rl == d->recordLength && hl >= d->headerLengths.back() && fits(hl, rl)) return std::nullopt;
  // The stored header length is tried first, so a table with only its record length damaged keeps
  // its header length. If the stored pair is 296 and 5 but the fields take 50, then 296 with 50 is
  // tested before the described lengths are.
  std::vector<uint16_t> heads{hl};
  heads.insert(heads.end(), d->headerLengths.begin(), d->headerLengths.end());
  for (uint16_t h : heads) {
    if ((h == hl && d->recordLength == rl) || h < d->headerLengths.back() || !fits(h, d->recordLength)) continue;
    LengthFix fix{h, d->recordLength, {}};
    if (h != hl)
      fix.why = "the header length says " + std::to_string(hl) + " bytes but its field descriptors take " + std::to_string(h);
    if (d->recordLength != rl)
      fix.why += std::string(fix.why.empty() ? "" : "; ") + "the record length says " + std::to_string(rl) +
                 " bytes but its fields take " + std::to_string(d->recordLength);
    return fix;
  }
  return std::nullopt;
}

// A nonzero memo pointer found in a record. `field` points into the schema of the Scanner's h_, so
// h_ must not be read again once these are collected; the same holds for FieldFault.
struct MemoRef {
  uint32_t recno;
  const FieldDef* field;
  uint32_t block;
};

struct FieldFault {
  uint32_t recno;
  const FieldDef* field;
  std::string why;
};

// Works through one table, once. Its members carry results from the checks to the repair and are
// not reset, so another table needs another Scanner. `options` is kept by reference and must
// outlive it.
class Scanner {
 public:
  Scanner(std::string path, const ScanOptions& options) : path_(std::move(path)), options_(options) {
    out_.table = fileNameOf(path_);
  }

  TableScan run() {
    // Looked at before the table is opened, so that a repair opens the files as they are after the
    // installation is finished. The problem is reported in either case; the repair line tells that
    // it was dealt with.
    if (fileExists(swapMarkerPath(path_))) {
      if (options_.repair) {
        finishPendingInstall(path_);
        out_.repairs.push_back("finished the interrupted installation of its new files");
      }
      out_.problems.push_back("an interrupted pack or copy left its new files half installed");
    }
    // Returns without finish(), because the table was not read and what openAndLock noted says all
    // there is to say.
    if (!openAndLock()) return std::move(out_);
    std::vector<std::string> newFiles = leftoverNewFiles(path_);
    for (const auto& p : newFiles) out_.leftovers.push_back(fileNameOf(p) + " was left by an interrupted pack or copy");
    if (!readHeader()) return finish();
    if (repairing_) {
      // The header is read a second time because the recovery may have changed the count and other
      // fields that h_ took from the file.
      if (!recoverAsTheNextWriter(newFiles) || !readHeader()) return finish();
    }
    checkCount();
    checkRecords();
    checkIndex();
    // Mending waits until all checks are done, so one set of backups precedes it and a table with
    // leftovers only is not touched here.
    if (repairing_ && !out_.problems.empty()) mend();
    return finish();
  }

 private:
  // The handle for reads that depend on the header lengths. Writes go to f_ directly: view_ is
  // made only when not repairing, so a repair has no overlay to go around.
  FileHandle& file() { return view_ ? *view_ : *f_; }

  // Empties out_ by moving it to the caller, so nothing may be added after this call.
  TableScan finish() {
    if (!repairing_ && !out_.inUse.empty() && !out_.problems.empty())
      out_.unrepaired.push_back("not repaired: it is in use by another workstation; close it there and run the repair again");
    return std::move(out_);
  }

  // A repair needs the table to itself; a check only keeps exclusive users out. A table in
  // use elsewhere during a repair is still checked.
  bool openAndLock() {
    try {
      f_ = openFile(path_, options_.repair ? OpenMode::ReadWrite : OpenMode::ReadOnly);
    } catch (const XbaseError& e) {
      out_.problems.push_back(std::string("cannot be opened: ") + e.what());
      return false;
    }
    // repairing_ tells whether the repair may write, options_.repair only that it was asked for.
    // When the exclusive lock is refused the shared one is tried, and the run goes on as a check
    // with inUse set.
    if (options_.repair && f_->tryLock(kOpenLockByte, 1, LockKind::Exclusive)) {
      repairing_ = true;
      return true;
    }
    if (f_->tryLock(kOpenLockByte, 1, LockKind::Shared)) {
      if (options_.repair) out_.inUse = "in use by another workstation: checked, not repaired";
      return true;
    }
    out_.skipped = true;
    out_.inUse = "open exclusively by another workstation: not checked";
    return false;
  }

  // The header, with its length fields judged against the field descriptors; a repair writes
  // the mended lengths, a check reads through them.
  bool readHeader() {
    // The error is held back, not reported at once, since wrong length fields may be its cause and
    // lengthFix may find the right ones. Only when it finds none does the error stand as the
    // problem.
    std::optional<XbaseError> unreadable;
    try {
      h_ = readDbfHeader(file(), out_.table);
    } catch (const XbaseError& e) {
      unreadable = e;
    }
    std::optional<LengthFix> fix = lengthFix(file());
    if (!fix) {
      if (!unreadable) return true;
      std::string what = unreadable->what();
      std::string prefix = out_.table + " is damaged: ";
      // The table's name is cut from the front of the message because reportLines puts it before
      // each line: "zlog.dbf is damaged: x" becomes "the header is damaged: x".
      out_.problems.push_back(what.rfind(prefix, 0) == 0 ? "the header is damaged: " + what.substr(prefix.size()) : what);
      if (options_.repair)
        out_.unrepaired.push_back("not repaired: its header cannot be read; restore " + out_.table + " from a backup");
      return false;
    }
    out_.problems.push_back(fix->why);
    if (repairing_) {
      uint8_t b[4] = {uint8_t(fix->headerLength), uint8_t(fix->headerLength >> 8), uint8_t(fix->recordLength),
                      uint8_t(fix->recordLength >> 8)};
      uint8_t b0[4];
      // The old bytes are read before they are overwritten, so that the repair line names just the
      // lengths that really change.
      readExact(*f_, 8, b0, 4, "The header");
      backUp();
      f_->writeAt(8, b, 4);
      f_->sync();
      std::string set;
      if (fix->headerLength != le16(b0)) set = "header length set to " + std::to_string(fix->headerLength);
      if (fix->recordLength != le16(b0 + 2))
        set += (set.empty() ? "" : " and ") + std::string("record length set to ") + std::to_string(fix->recordLength);
      out_.repairs.push_back(set + " from the field descriptors");
    } else {
      // The view refers to *f_, so f_ must not be replaced while the view exists.
      // recoverAsTheNextWriter does replace it, but runs only in a repair, where no view is made.
      view_ = std::make_unique<MendedHeaderView>(*f_, fix->headerLength, fix->recordLength);
    }
    // Read again with the right lengths in place, either in the file or in the view. Other damage
    // in the header can still make this fail, and then the scan ends here.
    try {
      h_ = readDbfHeader(file(), out_.table);
      return true;
    } catch (const XbaseError& e) {
      out_.problems.push_back(e.what());
      if (options_.repair) out_.unrepaired.push_back("not repaired: its header cannot be read; restore " + out_.table + " from a backup");
      return false;
    }
  }

  // What a killed writer left is mended as the next writer mends it, now that the header can
  // be trusted; the table is let go for that and taken again.
  bool recoverAsTheNextWriter(const std::vector<std::string>& newFiles) {
    uint64_t size = f_->size();
    uint32_t count = readDbfRecordCount(*f_);
    // The 1 allows for the end marker. With a header of 296 bytes and 10 records of 50, a file of
    // up to 797 bytes is in order and a longer one holds something past the counted records.
    bool interrupted = size > h_.headerLength + uint64_t(count) * h_.recordLength + 1;
    std::string cdx = findCompanion(path_, ".cdx");
    bool journal = !cdx.empty() && fileExists(journalPathFor(cdx));
    if (interrupted || journal || !newFiles.empty()) {
      f_.reset();
      bool recovered = recoverTable(path_);
      if (interrupted && recovered) out_.repairs.push_back("mended what an interrupted save left, as the next writer does");
      f_ = openFile(path_, OpenMode::ReadWrite);
      // Between letting go and taking the table again another workstation may have opened it. The
      // repair then gives up its right to write, and returning false ends the run before the new
      // files are removed.
      if (!f_->tryLock(kOpenLockByte, 1, LockKind::Exclusive)) {
        repairing_ = false;
        out_.inUse = "opened by another workstation during the repair: not repaired";
        return false;
      }
    }
    for (const auto& p : newFiles) {
      removeFile(p);
      out_.repairs.push_back("removed " + fileNameOf(p) + ", left by an interrupted pack or copy");
    }
    return true;
  }

  // Count and size are read under the header lock so an append in progress elsewhere is not
  // mistaken for damage.
  void checkCount() {
    LockScheme scheme = lockSchemeFor(h_.variant(), h_.hasStructuralIndex(), h_.headerLength, h_.recordLength);
    // A repair already holds the table exclusively and needs no header lock. If the lock is not
    // had within two seconds the values are read without it, and it is released only if it was
    // taken.
    bool locked = !repairing_ && lockWithTimeout(*f_, scheme.headerByte(), 1, LockKind::Shared, std::chrono::seconds(2));
    size_ = f_->size();
    h_.recordCount = readDbfRecordCount(*f_);
    if (locked) f_->unlock(scheme.headerByte(), 1);
    uint64_t data = size_ > h_.headerLength ? size_ - h_.headerLength : 0;
    // Whole records only: 797 bytes less a header of 296 leave 501, and 501 / 50 gives 10, so
    // neither the end marker nor a partial record is counted. The cap keeps the quotient within 32
    // bits.
    held_ = uint32_t(std::min<uint64_t>(data / h_.recordLength, 0xFFFFFFFFu));
    if (held_ < h_.recordCount)
      out_.problems.push_back("the header counts " + records(h_.recordCount) + " but the file holds only " +
                              std::to_string(held_));
    else if (held_ > h_.recordCount)
      out_.leftovers.push_back("the file holds " + records(held_) + " but the header counts only " +
                               std::to_string(h_.recordCount) + kLeftover);
    else if (size_ > h_.endOffset() + 1)
      out_.leftovers.push_back("part of a record lies past the last one" + std::string(kLeftover));
    // The later checks walk the lower of the two numbers, so they neither run past the end of the
    // file nor judge records the header does not count.
    count_ = std::min(held_, h_.recordCount);
    // The marker is looked for only when the file ends where the count says. In the other cases
    // something else is already reported, and mendCount writes a new marker anyway.
    if (held_ == h_.recordCount && size_ <= h_.endOffset() + 1) {
      uint8_t b = 0;
      markerMissing_ = file().readAt(h_.endOffset(), &b, 1) != 1 || b != dbf::kEndOfFile;
      if (markerMissing_) out_.problems.push_back("the end-of-file marker is missing");
    }
  }

  void openMemoFile() {
    fptPath_ = findCompanion(path_, ".fpt");
    if (fptPath_.empty()) {
      memoState_ = Memo::Missing;
      return;
    }
    try {
      // Opened for writing only in a repair, since mendMemos writes the mended memo header through
      // this same handle.
      fpt_ = openFile(fptPath_, repairing_ ? OpenMode::ReadWrite : OpenMode::ReadOnly);
      memoSize_ = fpt_->size();
      uint8_t h[8];
      if (memoSize_ < FptFile::kHeaderSize || fpt_->readAt(0, h, 8) != 8) {
        memoState_ = Memo::Unreadable;
        memoWhy_ = "its header is cut short";
        return;
      }
      // The header starts with the next free block in 4 bytes; the block size is in bytes 6 and 7.
      // Both are only read here and are judged once the pointers are known.
      memoNext_ = be32(h);
      memoBlockSize_ = uint16_t(h[6] << 8 | h[7]);
      memoState_ = Memo::Sound;
    } catch (const XbaseError& e) {
      memoState_ = Memo::Unreadable;
      memoWhy_ = e.what();
    }
  }

  // What is wrong with the memo block a field points to, read with block size `bs`.
  std::string memoFault(const MemoRef& m, uint16_t bs) {
    if (bs == 0) return "the memo file's block size is zero";
    if (uint64_t(m.block) * bs < FptFile::kHeaderSize) return "the memo points into the memo file's header";
    uint64_t at = uint64_t(m.block) * bs;
    uint8_t h[8];
    // This test must come before the next one: it makes sure that memoSize_ - at - 8 cannot wrap
    // below zero. The 64-bit product keeps a large block number from overflowing.
    if (at + 8 > memoSize_ || fpt_->readAt(at, h, 8) != 8) return "the memo points past the end of the memo file";
    if (uint64_t(be32(h + 4)) > memoSize_ - at - 8) return "the memo runs past the end of the memo file";
    if (m.field->type == FieldType::Memo && be32(h) != FptFile::kTypeText) return "the memo block is not marked as text";
    return {};
  }

  // A block size in the memo header that its pointers do not bear out (a damaged header) is
  // replaced by the one under which nearly all of them lead to sound memos.
  void judgeMemoBlockSize() {
    // Counts the pointers that lead to a sound memo under a given block size.
    auto sound = [&](uint16_t bs) {
      size_t n = 0;
      for (const auto& m : memoRefs_) n += memoFault(m, bs).empty();
      return n;
    };
    uint16_t stored = memoBlockSize_;
    size_t best = stored ? sound(stored) : 0;
    // Other sizes are tried only if some pointer fails under the stored one. Without any pointers
    // there is no evidence, and the stored size stays.
    if (best < memoRefs_.size()) {
      for (uint16_t bs : {64, 32, 512, 16, 128, 256, 1024, 2048, 4096, 8, 1, 2, 4}) {
        if (bs == stored) continue;
        size_t n = sound(bs);
        // A candidate must beat the best so far and suit at least nine pointers in ten: of 50
        // pointers, 45 must be sound. On a tie the size earlier in the list wins. If none
        // qualifies the stored size stays and the failing pointers are reported one by one.
        if (n > best && n * 10 >= memoRefs_.size() * 9) best = n, memoBlockSize_ = bs;
      }
    }
    // Marked unreadable, so that the repair makes a new memo file; the return also keeps the
    // divisions below from dividing by zero.
    if (memoBlockSize_ == 0) {
      memoState_ = Memo::Unreadable;
      memoWhy_ = "its block size is zero";
      return;
    }
    if (memoBlockSize_ != stored)
      out_.problems.push_back("the block size in the header of its memo file (" + std::to_string(stored) +
                              ") does not fit its memo pointers, which fit " + std::to_string(memoBlockSize_));
    // The first block at or past the file's end, rounded up and not inside the header: 1000 bytes
    // in blocks of 64 give (1000 + 63) / 64 = 16, which starts at 1024.
    uint64_t end = std::max<uint64_t>((memoSize_ + memoBlockSize_ - 1) / memoBlockSize_,
                                      (FptFile::kHeaderSize + memoBlockSize_ - 1) / memoBlockSize_);
    if (memoNext_ > end) out_.problems.push_back("the next free block of its memo file lies past the file's end");
    memoHeaderBad_ = memoBlockSize_ != stored || memoNext_ > end;
    memoNext_ = uint32_t(std::max<uint64_t>(memoNext_, end));
    // When the header is to be rewritten, the stored next free block is not relied on and the one
    // worked out from the file size takes its place.
    if (memoHeaderBad_) memoNext_ = uint32_t(end);
    for (const auto& m : memoRefs_)
      if (std::string why = memoFault(m, memoBlockSize_); !why.empty()) memoFaults_.push_back({m.recno, m.field, why});
  }

  // One pass over the counted records: every memo pointer and the contents of the date,
  // number and logical fields.
  void checkRecords() {
    const TableSchema& schema = h_.schema;
    if (schema.hasMemo()) openMemoFile();
    std::string rec(h_.recordLength, '\0');
    auto* p = reinterpret_cast<const uint8_t*>(rec.data());
    // Memo pointers are gathered first and judged after the loop, because the block size can be
    // settled only with all of them at hand.
    for (uint32_t r = 1; r <= count_; ++r) {
      if (file().readAt(h_.recordOffset(r), rec.data(), rec.size()) != rec.size()) break;
      bool points = false;
      for (const auto& fd : schema.fields()) {
        if (isMemoType(fd.type)) {
          uint32_t block = readMemoRef(fd, p, h_.variant());
          if (block == 0) continue;
          points = true;
          // Pointers of deleted records are gathered too, while the other fields of a record
          // marked '*' are not checked.
          memoRefs_.push_back({r, &fd, block});
        } else if (std::string why = rec[0] == '*' ? std::string() : fieldContentFault(fd, p); !why.empty()) {
          contentFaults_.push_back({r, &fd, why});
        }
      }
      // Counts records, not pointers: a record with two filled memo fields adds one.
      if (points) ++pointing_;
    }
    if (memoState_ == Memo::Sound) judgeMemoBlockSize();
    if (memoState_ == Memo::Missing)
      out_.problems.push_back("its memo file is missing (" + records(pointing_) + (pointing_ == 1 ? " points" : " point") +
                              " to memo text)");
    else if (memoState_ == Memo::Unreadable)
      out_.problems.push_back("its memo file cannot be read: " + memoWhy_);
    listFaults(memoFaults_, "with damaged memo text");
    listFaults(contentFaults_, "with unreadable values");
  }

  // `kind` ends the summary line: 25 faults give 20 lines and then "and 5 more fields" with it.
  // The lists themselves stay whole, so the repair still handles faults that are not printed.
  void listFaults(const std::vector<FieldFault>& faults, const char* kind) {
    for (size_t i = 0; i < faults.size() && i < kMaxRecordLines; ++i)
      out_.problems.push_back("record " + std::to_string(faults[i].recno) + ", field " + faults[i].field->name + ": " +
                              faults[i].why);
    if (faults.size() > kMaxRecordLines)
      out_.problems.push_back("and " + std::to_string(faults.size() - kMaxRecordLines) + " more fields " + kind);
  }

  // The index check (cdx_check.h): its lines name the table or the index file.
  void checkIndex() {
    if (!h_.hasStructuralIndex()) return;
    cdxPath_ = findCompanion(path_, ".cdx");
    if (cdxPath_.empty()) {
      indexBad_ = true;
      out_.problems.push_back("the table is marked as indexed but its index file is missing");
      return;
    }
    // The scan reads through file(), so the view's lengths apply, and it covers count_ records,
    // the same ones checkRecords went through.
    auto lines = xbase::checkIndexFile(cdxPath_, h_.schema, codePageFromMark(h_.codePageMark),
                                fileRangeScan(file(), h_, count_), count_, &out_.leftovers);
    for (std::string line : lines) {
      indexBad_ = true;
      // A line about the table loses its "zlog.dbf: " because reportLines adds it again; other
      // lines get "index " in front. Any line at all marks the index for rebuilding, while
      // leftovers go to their own list and do not.
      std::string own = out_.table + ": ";
      if (line.rfind(own, 0) == 0) line = line.substr(own.size());
      else line = "index " + line;
      out_.problems.push_back(line);
    }
  }

  // The table's files copied aside before the first change.
  void backUp() {
    // readHeader may have copied the files already and then written new lengths. A second copy
    // would replace those backups with files that are partly mended.
    if (backedUp_) return;
    std::string names;
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
      std::string p = std::string(ext) == ".dbf" ? path_ : findCompanion(path_, ext);
      if (p.empty() || !fileExists(p)) continue;
      copyFileContents(p, p + ".bak", true);
      names += (names.empty() ? "" : ", ") + fileNameOf(p) + ".bak";
    }
    out_.keptAside = names;
    backedUp_ = true;
  }

  void writeRecord(uint32_t r, const std::string& rec) { f_->writeAt(h_.recordOffset(r), rec.data(), rec.size()); }

  // The count is mended before the memos, because clearing pointers in a new memo file walks
  // h_.recordCount records and would fail on ones the file does not hold. An error stops the
  // repair here and leaves the index as it is.
  void mend() {
    try {
      backUp();
      mendCount();
      mendMemos();
      f_->sync();
    } catch (const XbaseError& e) {
      out_.unrepaired.push_back(std::string("not repaired: the repair stopped: ") + e.what() +
                                "; the files as they were are kept as .bak");
      return;
    }
    if (indexBad_) mendIndex();  // after the records are mended, so the rebuilt index holds all of them
    if (!contentFaults_.empty())
      out_.unrepaired.push_back("not repaired: the unreadable values named above are left as they are; type the right "
                                "ones on the forms");
  }

  void mendCount() {
    bool cut = held_ < h_.recordCount;
    // Never counted: what a killed writer left past the last record goes, as the next writer drops it.
    bool past = !cut && size_ > h_.endOffset() + 1;
    // The header claims more than the file holds: with 10 counted and 7 held, the count becomes 7
    // and 3 records are named as lost.
    if (cut) {
      out_.lost.push_back("the " + records(h_.recordCount - held_) + " the header counted past the end of the file");
      h_.recordCount = held_;
      stampToday(h_);
      writeDbfCounts(*f_, h_);
      out_.repairs.push_back("record count set to " + std::to_string(held_) + " from the file size");
    }
    if (cut || past || markerMissing_) {
      // Cuts the file at the end of the counted records, which drops a partial record or uncounted
      // ones, and then puts the marker there. h_.recordCount must already be right, which is why
      // the count is set above.
      f_->truncate(h_.endOffset());
      uint8_t eof = dbf::kEndOfFile;
      f_->writeAt(h_.endOffset(), &eof, 1);
      out_.repairs.push_back(past ? "dropped what an interrupted save left past the last record"
                                  : "end-of-file marker restored");
    }
  }

  // A missing or unreadable memo file is made anew, empty, and every memo pointer cleared; a
  // damaged memo pointer is cleared. The text they led to is named as lost.
  void mendMemos() {
    std::string rec(h_.recordLength, '\0');
    auto* p = reinterpret_cast<uint8_t*>(rec.data());
    if (memoState_ == Memo::Missing || memoState_ == Memo::Unreadable) {
      std::string target = memoState_ == Memo::Missing ? companionPath(path_, ".fpt") : fptPath_;
      // The old handle is let go before the file is created again under the same name.
      fpt_.reset();
      FptFile::create(openFile(target, OpenMode::CreateReadWrite), fileNameOf(target), kNewMemoBlockSize);
      uint32_t cleared = 0;
      // With a new, empty memo file no old pointer can lead anywhere, so every record is gone
      // through, deleted ones included, and only those that change are written back.
      for (uint32_t r = 1; r <= h_.recordCount; ++r) {
        readExact(*f_, h_.recordOffset(r), rec.data(), rec.size(), "A record");
        bool changed = false;
        for (const auto& fd : h_.schema.fields()) {
          if (!isMemoType(fd.type) || readMemoRef(fd, p, h_.variant()) == 0) continue;
          writeMemoRef(fd, p, h_.variant(), 0);
          changed = true;
        }
        if (changed) writeRecord(r, rec), ++cleared;
      }
      out_.repairs.push_back("made a new, empty memo file " + fileNameOf(target) + " and cleared the memo pointers of " +
                             records(cleared));
      out_.lost.push_back(records(cleared) + (cleared == 1 ? " lost its" : " lost their") + " memo text" +
                          (memoState_ == Memo::Unreadable ? " (" + fileNameOf(target) + ".bak keeps the old memo file)" : ""));
      return;
    }
    if (memoHeaderBad_) {
      // Laid out as openMemoFile reads it, high byte first: next free block, two zero bytes, block
      // size. The blocks themselves are not moved or changed.
      uint8_t b[8] = {uint8_t(memoNext_ >> 24), uint8_t(memoNext_ >> 16), uint8_t(memoNext_ >> 8), uint8_t(memoNext_),
                      0, 0, uint8_t(memoBlockSize_ >> 8), uint8_t(memoBlockSize_)};
      fpt_->writeAt(0, b, sizeof b);
      fpt_->sync();
      out_.repairs.push_back("the header of its memo file set to a block size of " + std::to_string(memoBlockSize_) +
                             " and its next free block to the file's end");
    }
    std::vector<uint32_t> lostIn;
    for (const auto& m : memoFaults_) {
      // The record is read afresh for each fault, so when two fields of one record are damaged the
      // second write keeps the pointer cleared by the first.
      readExact(*f_, h_.recordOffset(m.recno), rec.data(), rec.size(), "A record");
      writeMemoRef(*m.field, p, h_.variant(), 0);
      writeRecord(m.recno, rec);
      // Faults come in record order, so comparing with the last entry is enough to name a record
      // once however many of its fields were damaged.
      if (lostIn.empty() || lostIn.back() != m.recno) lostIn.push_back(m.recno);
      // The cap counts all repair lines so far, not only these; pointers past it are still
      // cleared, and their records still count as lost below.
      if (out_.repairs.size() < kMaxRecordLines)
        out_.repairs.push_back("record " + std::to_string(m.recno) + ", field " + m.field->name +
                               ": damaged memo pointer cleared");
    }
    if (lostIn.empty()) return;
    std::string which;
    for (size_t i = 0; i < lostIn.size() && i < kMaxRecordLines; ++i)
      which += (i ? ", " : "") + std::to_string(lostIn[i]);
    if (lostIn.size() > kMaxRecordLines) which += " and " + std::to_string(lostIn.size() - kMaxRecordLines) + " more";
    out_.lost.push_back("the memo text of " + records(lostIn.size()) + " (" + which + ")");
  }

  // The tags the program defines for the table when they fit its fields; else every tag
  // definition its index still holds. With none at all the table is left to open without an
  // index.
  void mendIndex() {
    std::vector<TagDef> tags = options_.definedTags ? options_.definedTags(out_.table) : std::vector<TagDef>{};
    try {
      // Each builder is made only to see whether the expressions fit the fields. One tag that
      // fails discards the whole set, so the index is not rebuilt from a mix of two definitions.
      for (const auto& t : tags) KeyBuilder(t.keyExpr, t.forExpr, h_.schema);
    } catch (const XbaseError&) {
      tags.clear();  // the table's fields are not those the program defines
    }
    bool own = !tags.empty();
    std::vector<std::string> lostTags;
    std::string unreadable;
    if (!own) {
      if (cdxPath_.empty()) {
        unreadable = "its index file is missing";
      } else {
        // An error here leaves `tags` empty and its text in `unreadable`, which becomes the reason
        // given when the index flag is cleared. Single tags that cannot be read are collected in
        // lostTags, and the others are still rebuilt.
        try {
          tags = readableTagDefs(cdxPath_, h_.schema, &lostTags);
        } catch (const XbaseError& e) {
          unreadable = e.what();
        }
      }
    }
    std::string cdx = cdxPath_.empty() ? companionPath(path_, ".cdx") : cdxPath_;
    try {
      if (tags.empty()) {
        // Only the index bit is taken out; the other flags are written back as they were read.
        uint8_t flags = uint8_t(h_.flags & ~dbf::kFlagStructuralIndex);
        f_->writeAt(dbf::kFlagsOffset, &flags, 1);
        f_->sync();
        out_.repairs.push_back("index flag cleared: the table opens without an index");
        out_.lost.push_back("its index tags: " + (unreadable.empty() ? std::string("none could be read") : unreadable) +
                            (cdxPath_.empty() ? "" : " (" + fileNameOf(cdx) + ".bak keeps the old index)"));
        return;
      }
      // Reads through f_ with the mended count, so records that mendCount dropped do not get into
      // the new index.
      RecordScan scan(fileRangeScan(*f_, h_, h_.recordCount), h_.recordCount);
      buildIndexFile(cdx, h_.schema, codePageFromMark(h_.codePageMark), tags, scan);
      removeFile(journalPathFor(cdx));  // the new file has no update pending
      out_.repairs.push_back(own ? "index rebuilt from the tags the program defines for it"
                                 : "index rebuilt from its own tag definitions");
      for (const auto& t : lostTags) out_.lost.push_back("index tag " + t + ": its definition could not be read");
    } catch (const XbaseError& e) {
      out_.unrepaired.push_back(std::string("not repaired: the index cannot be rebuilt: ") + e.what() +
                                "; run System > Index Data Files");
    }
  }

  // None stands for a table without memo fields, for which neither the check nor the repair does
  // anything. Missing and Unreadable lead to a new memo file, Sound to mending single pointers.
  enum class Memo { None, Missing, Unreadable, Sound };

  std::string path_;
  const ScanOptions& options_;
  TableScan out_;
  std::unique_ptr<FileHandle> f_;
  std::unique_ptr<MendedHeaderView> view_;
  bool repairing_ = false;
  bool backedUp_ = false;
  DbfHeader h_;
  uint64_t size_ = 0;
  // held_ is how many whole records the file has room for, count_ the lower of that and the
  // header's count.
  uint32_t held_ = 0, count_ = 0;
  bool markerMissing_ = false;
  Memo memoState_ = Memo::None;
  std::string fptPath_, memoWhy_;
  std::unique_ptr<FileHandle> fpt_;
  uint64_t memoSize_ = 0;
  uint32_t memoNext_ = 0;
  uint16_t memoBlockSize_ = 0;
  bool memoHeaderBad_ = false;
  std::vector<MemoRef> memoRefs_;
  uint32_t pointing_ = 0;  // records with a memo pointer
  std::vector<FieldFault> memoFaults_, contentFaults_;
  std::string cdxPath_;
  bool indexBad_ = false;
};

}  // namespace

TableScan scanTable(const std::string& dbfPath, const ScanOptions& options) { return Scanner(dbfPath, options).run(); }

std::vector<TableScan> scanFolder(const std::string& folder, const ScanOptions& options) {
  std::vector<std::string> names, orphans;
  // An empty folder name means the current directory.
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (endsWithNoCase(n, ".dbf") && fileExists(joinFolder(folder, n))) names.push_back(n);
      // The 5 is the length of kNewFileSuffix and must change with it: "zlog.dbf.new~" gives
      // "zlog.dbf", the table the file was meant for.
      if (endsWithNoCase(n, std::string(".dbf") + kNewFileSuffix)) orphans.push_back(n.substr(0, n.size() - 5));
    }
    ::closedir(d);
  } else {
    throw XbaseError(ErrorCode::NotFound, "Data folder " + folder + " not found");
  }
  std::sort(names.begin(), names.end());
  std::vector<TableScan> out;
  for (const auto& n : names) out.push_back(scanTable(joinFolder(folder, n), options));
  // New files of a table that is not there: a copy or creation killed before it was installed.
  std::sort(orphans.begin(), orphans.end());
  for (const auto& n : orphans) {
    // A table that is there has had its new files reported by its own scan. The names are compared
    // without regard to case, so ZLOG.DBF also covers zlog.dbf.new~.
    if (std::any_of(names.begin(), names.end(), [&](const std::string& t) { return lowerAscii(t) == lowerAscii(n); }))
      continue;
    TableScan s;
    s.table = n + kNewFileSuffix;
    std::vector<std::string> left = leftoverNewFiles(joinFolder(folder, n));
    if (left.empty()) continue;  // a writer is at work on it
    for (const auto& p : left) {
      s.leftovers.push_back(fileNameOf(p) + " was left by an interrupted copy");
      if (options.repair) {
        removeFile(p);
        s.repairs.push_back("removed " + fileNameOf(p));
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

// Each line starts with the table's name, so the texts collected by the scan leave it out.
// Unrepaired entries already begin with "not repaired:" and get no further label.
std::vector<std::string> reportLines(const TableScan& scan) {
  std::vector<std::string> lines;
  for (const auto& p : scan.problems) lines.push_back(scan.table + ": " + p);
  for (const auto& l : scan.leftovers) lines.push_back(scan.table + ": " + l);
  if (!scan.keptAside.empty()) lines.push_back(scan.table + ": its files as they were are kept as " + scan.keptAside);
  for (const auto& r : scan.repairs) lines.push_back(scan.table + ": repaired: " + r);
  for (const auto& l : scan.lost) lines.push_back(scan.table + ": lost: " + l);
  for (const auto& r : scan.unrepaired) lines.push_back(scan.table + ": " + r);
  if (!scan.inUse.empty()) lines.push_back(scan.table + ": " + scan.inUse);
  return lines;
}

}  // namespace xbase
