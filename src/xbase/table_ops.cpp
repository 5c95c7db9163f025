// Whole-table operations of a cursor: create, pack, zap, copy to either variant, append from
// another table by field name, and index maintenance. New files are written under temporary
// names and installed all at once (table_files.h), so a crash never leaves a half-written table.
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "xbase/cursor_impl.h"
#include "xbase/error.h"
#include "xbase/number_text.h"
#include "xbase/record_ranges.h"
#include "xbase/table_files.h"

namespace xbase {
namespace {

constexpr const char* kTempSuffix = kNewFileSuffix;

// Writes a new table's files under temporary names: records go out in large sequential writes,
// memos into a fresh memo file.
class TableWriter {
 public:
  // The new .dbf is locked as soon as it exists, which is how leftoverNewFiles tells a running
  // writer from a dead one. Given headerBytes are written as they stand; otherwise the header is
  // encoded from header_. The count starts at zero even when the header comes from a full table,
  // as in pack. A memo file is made only for a schema with memo fields.
  TableWriter(const std::string& dbfTemp, const std::string& fptTemp, DbfHeader header, uint16_t blockSize,
              const std::string& headerBytes = {})
      : header_(std::move(header)) {
    dbf_ = openFile(dbfTemp, OpenMode::CreateReadWrite);
    if (!dbf_->tryLock(kOpenLockByte, 1, LockKind::Exclusive))
      throw XbaseError(ErrorCode::InUse, "Cannot lock " + dbfTemp);
    header_.recordCount = 0;
    headerBytes_ = headerBytes.empty() ? encodeDbfHeader(header_) : headerBytes;
    dbf_->writeAt(0, headerBytes_.data(), headerBytes_.size());
    written_ = headerBytes_.size();
    if (header_.schema.hasMemo())
      fpt_ = FptFile::create(openFile(fptTemp, OpenMode::CreateReadWrite), fileNameOf(fptTemp), blockSize);
  }

  const TableSchema& schema() const { return header_.schema; }
  FptFile* fpt() { return fpt_.get(); }
  uint32_t count() const { return header_.recordCount; }

  // rec is a whole record of this schema; memo fields are set from `memoText(i)` for field i.
  void add(std::string& rec, const std::function<std::string(size_t)>& memoText) {
    const auto& fields = header_.schema.fields();
    // Memo references in rec are overwritten here, because the ones a caller copied point into
    // another memo file. Block 0 stands for no memo, which is also how Source::memoBytes reads it.
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!isMemoType(fields[i].type)) continue;
      uint32_t block = fpt_ ? fpt_->write(memoText(i), 0) : 0;
      writeMemoRef(fields[i], reinterpret_cast<uint8_t*>(rec.data()), header_.variant(), block);
    }
    buf_ += rec;
    ++header_.recordCount;
    // With 100-byte records the buffer passes 1048576 bytes, and is written, at the 10486th
    // record.
    if (buf_.size() >= (1u << 20)) flush();
  }

  // Record count and end marker; the handle stays open (and locked) for the caller.
  std::unique_ptr<FileHandle> finish() {
    // The last records must be out first, since written_ then marks where the end byte belongs.
    // The handle is moved to the caller, so setIndexFlag and scan have to be called before this.
    flush();
    uint8_t eof = dbf::kEndOfFile;
    dbf_->writeAt(written_, &eof, 1);
    stampToday(header_);
    writeDbfCounts(*dbf_, header_);
    fpt_.reset();
    return std::move(dbf_);
  }

  // Changes the one bit in header_ and in the file's flag byte together, keeping the other flags
  // as they were.
  void setIndexFlag(bool on) {
    uint8_t flags = on ? uint8_t(header_.flags | dbf::kFlagStructuralIndex) : uint8_t(header_.flags & ~dbf::kFlagStructuralIndex);
    header_.flags = flags;
    dbf_->writeAt(dbf::kFlagsOffset, &flags, 1);
  }

  // Every record written so far, for building an index over the new files.
  RecordScan scan() {
    // The scan reads from the file, so records still in the buffer have to be written first.
    flush();
    RecordScan scan(fileRangeScan(*dbf_, header_, header_.recordCount), header_.recordCount);
    // The lambda holds this writer and reads through dbf_, so the scan can be used only while the
    // writer lives and before finish gives the handle away.
    scan.all = [this](const RecordVisitor& visit) {  // in order, with the memo text
      std::string rec(header_.recordLength, '\0');
      for (uint32_t r = 1; r <= header_.recordCount; ++r) {
        readExact(*dbf_, header_.recordOffset(r), rec.data(), rec.size(), "A record");
        // Each Source points into the one rec buffer, which the next round overwrites; a visitor
        // must copy what it wants to keep.
        Source src(*this, reinterpret_cast<const uint8_t*>(rec.data()), r);
        visit(r, src);
      }
    };
    return scan;
  }

 private:
  // Shows one written record to an index build, with memo text read back from the new memo file.
  class Source final : public RecordSource {
   public:
    Source(TableWriter& w, const uint8_t* rec, uint32_t r) : w_(w), rec_(rec), r_(r) {}
    const TableSchema& schema() const override { return w_.header_.schema; }
    const uint8_t* record() const override { return rec_; }
    uint32_t recno() const override { return r_; }
    CodePage codePage() const override { return codePageFromMark(w_.header_.codePageMark); }
    std::string memoBytes(const FieldDef& f) const override {
      uint32_t b = readMemoRef(f, rec_, w_.header_.variant());
      return b && w_.fpt_ ? w_.fpt_->read(b) : std::string();
    }

   private:
    TableWriter& w_;
    const uint8_t* rec_;
    uint32_t r_;
  };

  void flush() {
    if (buf_.empty()) return;
    dbf_->writeAt(written_, buf_.data(), buf_.size());
    written_ += buf_.size();
    buf_.clear();
  }

  // recordCount in here also counts the records still waiting in buf_, so it is the number of
  // records added so far.
  DbfHeader header_;
  std::string headerBytes_;
  std::unique_ptr<FileHandle> dbf_;
  std::unique_ptr<FptFile> fpt_;
  std::string buf_;
  // File offset just past the header and the flushed records; the next write goes here.
  uint64_t written_ = 0;
};

// The index beside new files: created and built when tags are asked for. While the index engine
// is absent the table is written without one.
void buildIndex(TableWriter& w, const std::string& cdxTemp, const std::vector<TagDef>& tags, CodePage cp,
                bool& built) {
  built = false;
  // No tags means no index and built stays false. It becomes true only after createTags returns,
  // and callers set the table's index flag from it. Only an Unsupported error is absorbed, with
  // the started file removed; any other error goes on to the caller.
  if (tags.empty()) return;
  try {
    auto idx = createIndexFile(cdxTemp, w.schema(), cp);
    idx->createTags(tags, w.scan());
    built = true;
  } catch (const XbaseError& e) {
    if (e.code() != ErrorCode::Unsupported) throw;
    ::unlink(cdxTemp.c_str());
  }
}

void installNew(const std::string& dbfTarget, const std::string& dbfTemp, bool memo, const std::string& fptTemp,
                bool index, const std::string& cdxTemp) {
  // Both companions are always dealt with, replaced or deleted, so that no .fpt or .cdx of a
  // former table stays beside the new one.
  std::string stemPath = joinFolder(folderOf(dbfTarget), stemOf(fileNameOf(dbfTarget)));
  std::vector<FileSwap> swaps;
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    std::string other = findCompanion(dbfTarget, ext);
    std::string mine = std::string(ext) == ".dbf" ? dbfTarget : stemPath + ext;
    // Removes an old file whose name differs only in letter case: for the target "zlog.dbf" an
    // existing "ZLOG.FPT" is deleted, as the rename to "zlog.fpt" would not replace it on a
    // case-sensitive file system.
    if (!other.empty() && other != mine) swaps.push_back({{}, other});
  }
  if (memo) swaps.push_back({fptTemp, stemPath + ".fpt"});
  else swaps.push_back({{}, stemPath + ".fpt"});
  if (index) swaps.push_back({cdxTemp, stemPath + ".cdx"});
  else swaps.push_back({{}, stemPath + ".cdx"});
  // The .dbf is swapped last, when its companions are already in place.
  swaps.push_back({dbfTemp, dbfTarget});
  installFiles(dbfTarget, swaps);
}

// Only the file name is lowered: "Data/Zlog.DBF" becomes "Data/zlog.dbf".
std::string lowerTarget(const std::string& path) {
  return joinFolder(folderOf(path), lowerAscii(fileNameOf(path)));
}

std::string describeType(FieldType t) {
  switch (t) {
    case FieldType::Integer: return "integer";
    case FieldType::DateTime: return "date-time";
    case FieldType::Currency: return "currency";
    case FieldType::Double: return "double";
    case FieldType::Picture: return "picture";
    // Types without a word of their own are shown by their type letter.
    default: return std::string(1, char(t));
  }
}

// Checks a field list before it becomes a schema: each field needs a name, a width unless it is a
// memo type, and a type the variant can hold. Callers run it before they create any file, so a
// refused layout leaves the disk as it was.
TableSchema layoutFor(const std::vector<FieldDef>& fields, TableVariant variant) {
  std::vector<std::string> seen;
  for (const auto& f : fields) {
    if (f.name.empty()) throw XbaseError(ErrorCode::Invalid, "A field has no name");
    if (variant == TableVariant::Legacy && !legacyCanHold(f.type))
      throw XbaseError(ErrorCode::Unsupported, "Field " + f.name + " is of type " + describeType(f.type) +
                                                   ", which the older table format cannot hold");
    if (!isMemoType(f.type) && f.length == 0)
      throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " has no width");
    std::string up = f.name;
    for (char& c : up)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
    // Names are compared in upper case and by their first ten characters, so "customer_name" and
    // "CUSTOMER_NO" clash as "CUSTOMER_N".
    up = up.substr(0, 10);
    for (const auto& s : seen)
      if (s == up) throw XbaseError(ErrorCode::Invalid, "Field " + up + " is named twice");
    seen.push_back(up);
  }
  return TableSchema(fields, variant);
}

// Value conversion of appendFrom: same kinds copy, text and numbers convert, the rest is blank.
std::optional<Value> convertValue(const Value& v, const FieldDef& src, const uint8_t* srcRec, const FieldDef& dst) {
  // The target type picks the rule, then the kind of the source value. A null result tells
  // appendFrom to leave the target field blank.
  switch (dst.type) {
    case FieldType::Character:
    case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      switch (v.kind) {
        case ValueKind::Character: return v;
        case ValueKind::Numeric:
          if (src.type == FieldType::Numeric || src.type == FieldType::Float) {
            // Numeric and Float fields hold their number as text in the record, so the digits are
            // taken as written: "   12.50" gives "12.50", with its trailing zero kept. A field of
            // spaces gives empty text.
            std::string raw(reinterpret_cast<const char*>(srcRec) + src.offset, src.length);
            size_t b = raw.find_first_not_of(' ');
            return Value::character(b == std::string::npos ? std::string() : raw.substr(b));
          } else {
            // The other numeric types have no text in the record, so the value is formatted to a
            // width of 20 with the source's decimals and the padding in front is cut off.
            std::string s = formatNumber(v.number, 20, src.decimals);
            return Value::character(s.substr(s.find_first_not_of(' ')));
          }
        // Only the date part is used, so a date-time loses its time of day; an empty date gives
        // empty text.
        case ValueKind::Date: case ValueKind::DateTime: return Value::character(v.date.empty() ? "" : v.date.dtos());
        // A space in the record means the value was never set, which is kept apart from false: it
        // gives empty text, not "F".
        case ValueKind::Logical: return Value::character(src.length && srcRec[src.offset] == ' ' ? "" : v.logical ? "T" : "F");
        default: return Value::null();
      }
    case FieldType::Numeric: case FieldType::Float: case FieldType::Integer:
    case FieldType::Currency: case FieldType::Double:
      if (v.kind == ValueKind::Numeric) {
        // A source field of spaces holds no number and must stay blank in the target instead of
        // turning into 0.
        bool blankSrc = (src.type == FieldType::Numeric || src.type == FieldType::Float) &&
                        std::string_view(reinterpret_cast<const char*>(srcRec) + src.offset, src.length)
                                .find_first_not_of(' ') == std::string_view::npos;
        return blankSrc ? Value::null() : v;
      }
      if (v.kind == ValueKind::Character) {
        // Spaces on both sides are dropped, so "  42 " is read as "42". Text of spaces alone
        // leaves the field blank, and a result that is not finite is stored as 0.
        std::string t = rtrim(v.text);
        size_t b = t.find_first_not_of(' ');
        if (b == std::string::npos) return Value::null();
        double d = readNumber(std::string_view(t).substr(b));
        return Value::numeric(std::isfinite(d) ? d : 0);
      }
      return Value::null();
    case FieldType::Date:
      if (v.kind == ValueKind::Date || v.kind == ValueKind::DateTime) return Value::ofDate(v.date);
      if (v.kind == ValueKind::Character) return Value::ofDate(Date::fromDtos(rtrim(v.text)));
      return Value::null();
    case FieldType::DateTime:
      if (v.kind == ValueKind::DateTime) return v;
      // A plain date has no time of day, so the time part is 0.
      if (v.kind == ValueKind::Date) return Value::dateTime(v.date, 0);
      return Value::null();
    case FieldType::Logical:
      if (v.kind == ValueKind::Logical) return srcRec[src.offset] == ' ' ? Value::null() : v;
      if (v.kind == ValueKind::Character && !v.text.empty()) {
        // Only the first character counts: "Yes" and "true" give true, "No" and "1" give false,
        // and " T" leaves the field blank because it starts with a space.
        char c = v.text[0];
        if (c == ' ') return Value::null();
        return Value::boolean(c == 'T' || c == 't' || c == 'Y' || c == 'y');
      }
      return Value::null();
  }
  return Value::null();
}

}  // namespace

// ---------------------------------------------------------------- create

std::unique_ptr<Cursor> Cursor::create(const std::string& dbfPath, const TableSchema& schema, CreateOptions options,
                                       std::string alias) {
  // The layout is checked first, so a bad schema throws before any file is touched.
  TableSchema laid = layoutFor(schema.fields(), options.variant);
  std::string target = lowerTarget(dbfPath);
  // A half-done installation into this path is settled first; its marker and temporaries use the
  // names this creation is about to write.
  finishPendingInstall(target);
  // The path as given can differ in letter case from the lowered target, so both are checked.
  if (tableInUse(target) || tableInUse(dbfPath))
    throw XbaseError(ErrorCode::InUse, "Table " + fileNameOf(target) + " is in use and cannot be replaced");
  std::string stemPath = joinFolder(folderOf(target), stemOf(fileNameOf(target)));
  std::string dbfTemp = target + kTempSuffix, fptTemp = stemPath + ".fpt" + kTempSuffix,
              cdxTemp = stemPath + ".cdx" + kTempSuffix;
  DbfHeader h = newDbfHeader(laid, markFromCodePage(options.codePage), false);
  TableWriter w(dbfTemp, fptTemp, h, options.memoBlockSize);
  bool indexed = false;
  buildIndex(w, cdxTemp, options.tags, options.codePage, indexed);
  // The flag has to go in before finish hands over the file handle.
  if (indexed) w.setIndexFlag(true);
  // The open handle follows the file through its rename, so the cursor adopts the very file it
  // wrote without opening it again by name.
  auto handle = w.finish();
  installNew(target, dbfTemp, laid.hasMemo(), fptTemp, indexed, cdxTemp);
  OpenOptions o;
  o.exclusive = true;
  std::unique_ptr<Cursor> c(new Cursor());
  c->impl_->attach(Table::adopt(std::move(handle), target, o));
  c->impl_->options = o;
  // Without a given alias the lower-case stem is used: "Data/Zlog.DBF" gets "zlog".
  c->impl_->alias = alias.empty() ? lowerAscii(stemOf(fileNameOf(target))) : std::move(alias);
  return c;
}

// ---------------------------------------------------------------- pack and zap

void Cursor::pack() {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Pack");
  d.requireNoPending("Pack");
  Table& t = *d.table;
  t.recover();  // the index is copied beside the new files: without an interrupted save's mark
  std::string target = t.path();
  std::string stemPath = joinFolder(folderOf(target), stemOf(fileNameOf(target)));
  std::string dbfTemp = target + kTempSuffix, fptTemp = stemPath + ".fpt" + kTempSuffix,
              cdxTemp = stemPath + ".cdx" + kTempSuffix;
  // The header is carried over byte for byte (backlink area, flags, code-page mark).
  std::string headerBytes(t.header().headerLength, '\0');
  readExact(t.dbf(), 0, headerBytes.data(), headerBytes.size(), "The header");
  // The writer sets the carried count back to zero and counts only the records it is given. A
  // table without a memo file passes 64 as the block size.
  TableWriter w(dbfTemp, fptTemp, t.header(), t.fpt() ? t.fpt()->blockSize() : 64, headerBytes);
  std::string rec(t.header().recordLength, '\0');
  auto* p = reinterpret_cast<uint8_t*>(rec.data());
  const auto& fields = t.schema().fields();
  for (uint32_t r = 1; r <= t.count(); ++r) {
    t.read(r, p, Table::Read::Sequential);
    // Records marked deleted are left out and the rest move up: if record 2 of 3 is deleted, old
    // record 3 becomes record 2.
    if (rec[0] == '*') continue;
    // The writer replaces the memo references in copy while the callback still reads the old ones
    // through p, which points into rec. Passing rec itself would mix the two memo files.
    std::string copy = rec;
    w.add(copy, [&](size_t i) { return t.memo(fields[i], p); });
  }
  bool indexed = false;
  if (t.index()) {
    // Rebuilt from its own tag definitions over the packed records, beside the new files.
    std::string cdx = t.cdxPath();
    // The copied index brings the tag definitions along; reindex then replaces its entries, whose
    // record numbers no longer hold after packing.
    copyFileContents(cdx, cdxTemp, false);
    auto idx = openIndexFile(cdxTemp, w.schema(), t.codePage(), false);
    idx->reindex(w.scan());
    indexed = true;
  }
  auto handle = w.finish();
  // Unlike installNew, this lists only files the table has, under the paths it already uses, so
  // their letter case is kept.
  bool memo = t.fpt() != nullptr;
  std::vector<FileSwap> swaps;
  if (memo) swaps.push_back({fptTemp, t.fptPath()});
  if (indexed) swaps.push_back({cdxTemp, t.cdxPath()});
  swaps.push_back({dbfTemp, target});
  installFiles(target, swaps);
  // Options and order are copied out before the old table is closed and replaced, as t and the
  // cursor's state refer to it.
  OpenOptions o = t.options();
  std::string order = d.order;
  d.table->close();
  d.attach(Table::adopt(std::move(handle), target, o));
  // The former order is taken up again only if the rebuilt index still has that tag.
  if (!order.empty() && d.table->index() && d.table->index()->hasTag(order)) setOrder(order);
  // Old record numbers may now mean other records, so the cursor goes to the first visible one
  // instead of back to where it stood.
  d.firstVisible();
}

void Cursor::zap() {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Zap");
  d.requireNoPending("Zap");
  d.table->flush();
  d.table->zapFiles();
  // The reindex comes after zapFiles, so the tags are rebuilt from what the table holds then, with
  // their definitions kept.
  if (StructuralIndex* idx = d.table->index()) idx->reindex(d.table->scanAll());
  // Both ends are reported at once, since no record is left to stand on; bof is set after setEof
  // so that it holds whatever setEof does.
  d.setEof();
  d.bof = true;
}

// ---------------------------------------------------------------- copy and append

void Cursor::copyTo(const std::string& dbfPath, TableVariant variant, const Predicate* where,
                    const std::vector<std::string>& fields, const std::vector<TagDef>& tags, const RowFill& fill) {
  Impl& d = *impl_;
  const TableSchema& src = d.table->schema();
  // chosen and from run in parallel: chosen[i] defines target field i and from[i] is its place in
  // the source. Asking for B and A from a table of A, B, C gives from = {1, 0}.
  std::vector<FieldDef> chosen;
  std::vector<int> from;
  if (fields.empty()) {
    for (size_t i = 0; i < src.fieldCount(); ++i) {
      if (src.field(i).flags & 0x01) continue;  // system fields stay with their variant
      chosen.push_back(src.field(i));
      from.push_back(int(i));
    }
  } else {
    for (const auto& name : fields) {
      int i = src.indexOf(name);
      if (i < 0) throw XbaseError(ErrorCode::NotFound, "Field " + name + " not found in " + d.table->name());
      chosen.push_back(src.field(size_t(i)));
      from.push_back(i);
    }
  }
  // The copied fields become ordinary ones; this also covers system fields that the caller named
  // explicitly, which the branch above lets through.
  for (auto& f : chosen) f.flags = 0;
  TableSchema ts = layoutFor(chosen, variant);
  std::string target = lowerTarget(dbfPath);
  // Both paths are lowered before comparing, so another spelling of the file name does not get
  // past this check.
  if (target == lowerTarget(d.table->path()))
    throw XbaseError(ErrorCode::Invalid, "A table cannot be copied onto itself");
  finishPendingInstall(target);
  if (tableInUse(target) || tableInUse(dbfPath))
    throw XbaseError(ErrorCode::InUse, "Table " + fileNameOf(target) + " is in use and cannot be replaced");
  // Changes to the current row go out before the walk below moves the cursor off it.
  d.flushRow();
  std::string stemPath = joinFolder(folderOf(target), stemOf(fileNameOf(target)));
  std::string dbfTemp = target + kTempSuffix, fptTemp = stemPath + ".fpt" + kTempSuffix,
              cdxTemp = stemPath + ".cdx" + kTempSuffix;
  DbfHeader h = newDbfHeader(ts, d.table->header().codePageMark, false);
  TableWriter w(dbfTemp, fptTemp, h, d.table->fpt() ? d.table->fpt()->blockSize() : 64);

  // Walk this cursor's view (order, filter, deleted rule) and come back to where it stood.
  uint32_t keepRecno = d.recno;
  // The walk moves this cursor itself, since the where test, d.current() and memoBytes all work on
  // its current record; hence the saved position.
  bool keepEof = d.eof, keepBof = d.bof;
  std::string blank = ts.blankRecord();
  for (bool ok = d.firstVisible(); ok; ok = d.stepVisible(1)) {
    if (where && !where->test(*this)) continue;
    std::string rec = blank;
    const std::string& cur = d.current();
    // The first byte is the deletion mark. It is carried over, so a deleted record that the view
    // shows stays deleted in the copy.
    rec[0] = cur[0];
    for (size_t i = 0; i < chosen.size(); ++i) {
      const FieldDef& sf = src.field(size_t(from[i]));
      const FieldDef& tf = ts.field(i);
      // The bytes can be copied undecoded because the target field was made from the source
      // field's definition; only its offset may differ. Memo references are left for the writer to
      // set.
      if (!isMemoType(sf.type)) std::memcpy(rec.data() + tf.offset, cur.data() + sf.offset, sf.length);
    }
    // The callback gets the number the record is about to receive and may change rec before it is
    // added.
    if (fill) fill(ts, w.count() + 1, rec);
    // The writer asks by target field, so from leads back to the source field whose memo is read.
    w.add(rec, [&](size_t i) { return memoBytes(src.field(size_t(from[i]))); });
  }
  // If the cursor stood at the end, or its record cannot be loaded again, it goes to the end. bof
  // is put back afterwards, so neither load nor setEof has the last word on it.
  if (keepEof || !d.load(keepRecno, Table::Read::Random)) d.setEof();
  d.bof = keepBof;
  d.syncWalker();

  bool indexed = false;
  buildIndex(w, cdxTemp, tags, d.table->codePage(), indexed);
  if (indexed) w.setIndexFlag(true);
  // The new table stays locked until it is installed, so nobody takes it for a leftover.
  auto handle = w.finish();
  installNew(target, dbfTemp, ts.hasMemo(), fptTemp, indexed, cdxTemp);
}

uint32_t Cursor::appendFrom(Cursor& source) {
  source.impl_->flushRow();
  // The visible record numbers are gathered before anything is appended, so the append works from
  // a fixed list and not from a view that could change under it.
  std::vector<uint32_t> recnos;
  uint32_t keepSource = source.impl_->recno;
  bool keepSourceEof = source.impl_->eof;
  for (bool ok = source.impl_->firstVisible(); ok; ok = source.impl_->stepVisible(1))
    recnos.push_back(source.impl_->recno);
  if (keepSourceEof || !source.impl_->load(keepSource, Table::Read::Random)) source.impl_->setEof();
  source.impl_->syncWalker();
  return appendFrom(source, recnos);
}

uint32_t Cursor::appendFrom(Cursor& source, const std::vector<uint32_t>& recnos) {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireNoPending("Append");
  const TableSchema& ts = d.table->schema();
  const TableSchema& ss = source.schema();
  std::vector<std::pair<int, int>> map;  // target field, source field
  // Fields are paired by name and system fields on either side are left out. A target field
  // without a partner gets no entry and stays blank.
  for (size_t i = 0; i < ts.fieldCount(); ++i) {
    if (ts.field(i).flags & 0x01) continue;
    int s = ss.indexOf(ts.field(i).name);
    if (s >= 0 && !(ss.field(size_t(s)).flags & 0x01)) map.emplace_back(int(i), s);
  }
  TableVariant var = d.table->variant();
  // Builds the target record of source's current record; false names the field that does not fit.
  auto build = [&](std::string& rec, std::vector<MemoChange>& memos, std::string& failed) {
    // Each record starts from the blank one, so whatever is not set below stays blank and nothing
    // is carried over from the record before.
    rec = d.blank;
    memos.clear();
    for (auto [ti, si] : map) {
      const FieldDef& tf = ts.field(size_t(ti));
      const FieldDef& sf = ss.field(size_t(si));
      // A memo field holds only a reference in the record, so its text is fetched through the
      // source cursor, which must stand on the record being built.
      Value v = isMemoType(sf.type) ? Value::character(source.memoBytes(sf)) : decodeField(sf, source.record(), source.variant());
      std::optional<Value> cv = convertValue(v, sf, source.record(), tf);
      if (isMemoType(tf.type)) {
        std::string text = cv && cv->kind == ValueKind::Character ? cv->text : std::string();
        // A character field is padded to its width, so "note      " is stored as "note"; text from
        // a real memo keeps its trailing spaces. Empty text adds no memo change, and the reference
        // stays blank.
        if (!isMemoType(sf.type)) text = rtrim(text);
        if (!text.empty()) memos.push_back({ti, std::move(text), std::nullopt});
        continue;
      }
      if (!cv || cv->isNull()) continue;
      if (!encodeField(tf, *cv, reinterpret_cast<uint8_t*>(rec.data()), var)) {
        failed = tf.name;
        return false;
      }
    }
    return true;
  };

  // Pass 1 checks every record (nothing is written when one does not fit); pass 2 appends.
  source.impl_->flushRow();
  uint32_t keepSource = source.impl_->recno;
  bool keepSourceEof = source.impl_->eof;
  std::string rec, failed;
  std::vector<MemoChange> memos;
  for (uint32_t r : recnos) {
    // A record number that cannot be loaded stops the append here, before the first commit.
    if (!source.impl_->load(r, Table::Read::Random))
      throw XbaseError(ErrorCode::NotFound, "Record " + std::to_string(r) + " of " + source.impl_->table->name() +
                                                " does not exist");
    if (!build(rec, memos, failed))
      throw XbaseError(ErrorCode::Invalid, "Record " + std::to_string(r) + " of " +
                                               source.impl_->table->name() + ": its " + failed +
                                               " does not fit field " + failed + " of " + d.table->name());
  }
  std::vector<RecordWrite> batch;
  for (size_t i = 0; i < recnos.size(); ++i) {
    source.impl_->load(recnos[i], Table::Read::Random);
    RecordWrite w;
    // Pass 1 ran the same build on this record, so here it only produces the data to write.
    build(w.after, w.memos, failed);
    batch.push_back(std::move(w));
    // 2500 records go out as commits of 1000, 1000 and 500, the second condition catching the last
    // short batch. An empty list commits nothing and returns 0.
    if (batch.size() == 1000 || i + 1 == recnos.size()) {
      d.table->commit(batch);
      batch.clear();
    }
  }
  if (keepSourceEof || !source.impl_->load(keepSource, Table::Read::Random)) source.impl_->setEof();
  source.impl_->syncWalker();
  d.reread();
  return uint32_t(recnos.size());
}

// ---------------------------------------------------------------- index maintenance

void Cursor::dropAllTags() {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Removing the tags");
  // Order and walker are let go before the index they may refer to is detached.
  d.order.clear();
  d.walker.reset();
  d.table->setIndexFlag(false);  // first the flag, so the table never points at a missing index
  d.table->detachIndex();
  // The file is looked up without regard to case and removed only once the table no longer uses
  // it; finding none is not an error.
  std::string cdx = findCompanion(d.table->path(), ".cdx");
  if (!cdx.empty()) ::unlink(cdx.c_str());
}

void Cursor::createTags(const std::vector<TagDef>& tags) {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Building tags");
  d.requireNoPending("Building tags");
  Table& t = *d.table;
  // An index is created only when the table has none; otherwise the tags go into the existing one.
  if (!t.index()) t.attachIndex(createIndexFile(t.cdxPath(), t.schema(), t.codePage()));
  t.index()->createTags(tags, t.scanAll());
  t.setIndexFlag(true);  // after the build: a killed build leaves a table without an index
}

void Cursor::replaceIndex(const std::vector<TagDef>& tags) {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Building tags");
  d.requireNoPending("Building tags");
  Table& t = *d.table;
  t.flush();
  std::string cdx = t.cdxPath();
  std::string temp = cdx + kTempSuffix;
  // Clears away a temporary index that an earlier run may have left under this name.
  removeFile(temp);
  try {
    // The new index is built beside the old one, which stays attached until the build has
    // succeeded. If the build throws, the temporary is removed and the table still has its former
    // tags.
    createIndexFile(temp, t.schema(), t.codePage())->createTags(tags, t.scanAll());
  } catch (...) {
    removeFile(temp);
    throw;
  }
  // The old index is let go before its file is replaced, and the new one is opened under its final
  // name only after the swap.
  d.order.clear();
  d.walker.reset();
  t.detachIndex();
  installFiles(t.path(), {{temp, cdx}});
  t.attachIndex(openIndexFile(cdx, t.schema(), t.codePage(), false));
  t.setIndexFlag(true);
}

// Does the same as dropAllTags except that the .cdx file stays on disk.
void Cursor::clearIndexFlag() {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Removing the tags");
  d.order.clear();
  d.walker.reset();
  d.table->setIndexFlag(false);
  d.table->detachIndex();
}

void Cursor::reindex() {
  Impl& d = *impl_;
  d.requireWritable();
  d.requireExclusive("Reindexing");
  d.requireNoPending("Reindexing");
  if (!d.table->index()) throw XbaseError(ErrorCode::NotFound, d.table->name() + " has no index");
  d.table->index()->reindex(d.table->scanAll());
  // The index has been rebuilt, so the walker is brought back in line with the current record.
  d.syncWalker();
}

// Null when the table has no index. The table keeps ownership, so the pointer must not be used
// after a call that detaches or replaces the index, such as pack, dropAllTags or replaceIndex.
StructuralIndex* Cursor::index() { return impl_->table->index(); }

}  // namespace xbase
