// Cursor: opening, navigation in record or tag order, filters, relations and field reads.
// Writes and buffering are in buffer.cpp, whole-table operations in table_ops.cpp.
// A move only places the cursor: the record is read when a field, its deleted mark or its image
// is first asked for (a skip over deleted records reads their marks, a filter the fields it
// tests). A walk with skip() in record order reads through the open's page cache; first, last,
// goto, seek and a record lock read the record from the file, so in a shared open a record
// shown is at most one walk old, and a commit compares with the file under the lock in any
// case. An exclusive open reads through its mapping of the file, without a system call.
#include <cstring>

#include "xbase/cursor_impl.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace xbase {

// ---------------------------------------------------------------- helpers

void Cursor::Impl::attach(std::unique_ptr<Table> t) {
  table = std::move(t);
  if (hasFilter) filter = filter.bind(table->schema());  // the new open's schema
  blank = table->schema().blankRecord();
  currentToReplace() = blank;
  recno = 0;
  eof = true;
  bof = false;
  order.clear();
  walker.reset();
}

uint32_t Cursor::Impl::total() const { return appendCount ? appendBase + appendCount : table->count(); }

uint32_t Cursor::Impl::totalFresh() {
  uint32_t n = table->refreshCount();
  return appendCount ? appendBase + appendCount : n;
}

bool Cursor::Impl::load(uint32_t r, Table::Read mode) {
  if (!pending.empty())
    if (auto it = pending.find(r); it != pending.end()) {
      currentToReplace() = it->second.after;
      recno = r;
      eof = false;
      return true;
    }
  if (r == 0 || (appendCount && r > appendBase)) return false;
  if (r > table->count()) {
    if (r > table->refreshCount()) return false;
    mode = Table::Read::Fresh;  // appended since this open last looked: not in any cache
  }
  recno = r;
  eof = false;
  leaveUnread(mode);
  return true;
}

void Cursor::Impl::readUnread() const {
  if (cur.size() != blank.size()) cur = blank;
  // A throw leaves the record unread, to be read again by the next reader.
  if (!table->read(recno, reinterpret_cast<uint8_t*>(cur.data()), unreadMode)) cur = blank;
  unread = false;
  readMode = unreadMode;
}

bool Cursor::Impl::isVisible() const {
  if (eof) return false;
  if (!showDeleted && markedDeleted()) return false;
  return !hasFilter || filter.test(*self);
}

bool Cursor::Impl::rejectsUnloaded(uint32_t r) {
  if (!filterOnBytes || r > table->count() || pending.count(r)) return false;
  const uint8_t* p = table->peek(r);
  if (!showDeleted && p[0] == '*') return true;
  return !filter.test(BufferRecord(table->schema(), p, table->codePage(), r));
}

void Cursor::Impl::setEof() {
  recno = 0;
  eof = true;
  currentToReplace() = blank;
}

void Cursor::Impl::land() {
  if (eof || table->exclusive() || pending.count(recno)) return;
  // A record of a shared open read from the file in this move (a random read) stays as read.
  if ((unread ? unreadMode : readMode) == Table::Read::Sequential) leaveUnread(Table::Read::Fresh);
}

void Cursor::Impl::reread() {
  if (eof || table->exclusive() || pending.count(recno)) return;
  leaveUnread(Table::Read::Fresh);
}

void Cursor::Impl::afterMove() {
  for (auto& rel : relations) {
    Cursor& child = *rel.child;
    Value key;
    if (eof) {
      child.impl_->flushRow();
      child.impl_->setEof();
      child.impl_->afterMove();
      continue;
    }
    key = rel.field >= 0 ? self->get(table->schema().field(size_t(rel.field)).name) : rel.compiled->evaluate(*self);
    if (!child.order().empty()) {
      child.seek(key);
    } else if (key.kind == ValueKind::Numeric && key.number >= 1) {
      if (!child.gotoRecord(uint32_t(key.number))) {
        child.impl_->setEof();
        child.impl_->afterMove();
      }
    } else {
      child.impl_->setEof();
      child.impl_->afterMove();
    }
  }
}

void Cursor::Impl::syncWalker() {
  walkerLost = false;
  walkerDue = walker && !eof;
}

void Cursor::Impl::settleWalker() {
  if (!walkerDue) return;
  if (!walker || eof) {
    walkerDue = false;
    return;
  }
  bool found = walker->seekRecord(recno, *self);  // a throw leaves it due
  walkerDue = false;
  walkerLost = !found;
}

bool Cursor::Impl::firstVisible() {
  if (walker) {
    walkerLost = walkerDue = false;  // the walker stands on the tag's entries again
    for (bool ok = walker->first(); ok && walker->valid(); ok = walker->next()) {
      if (load(walker->recno(), Table::Read::Random) && isVisible()) return true;
    }
    setEof();
    return false;
  }
  uint32_t n = totalFresh();
  for (uint32_t r = 1; r <= n; ++r)
    if (!rejectsUnloaded(r) && load(r, Table::Read::Sequential) && isVisible()) return true;
  setEof();
  return false;
}

bool Cursor::Impl::lastVisible() {
  if (walker) {
    walkerLost = walkerDue = false;
    for (bool ok = walker->last(); ok && walker->valid(); ok = walker->prev()) {
      if (load(walker->recno(), Table::Read::Random) && isVisible()) return true;
    }
    setEof();
    return false;
  }
  for (uint32_t r = totalFresh(); r >= 1; --r)
    if (!rejectsUnloaded(r) && load(r, Table::Read::Sequential) && isVisible()) return true;
  setEof();
  return false;
}

bool Cursor::Impl::stepVisible(int dir) {
  if (walker) {
    if (eof) {
      if (dir > 0) return false;
      return lastVisible();
    }
    settleWalker();
    if (walkerLost) return dir > 0 ? firstVisible() : lastVisible();
    uint32_t here = recno;
    for (;;) {
      bool ok = dir > 0 ? walker->next() : walker->prev();
      if (!ok || !walker->valid()) break;
      if (load(walker->recno(), Table::Read::Random) && isVisible()) return true;
    }
    if (dir > 0) {
      setEof();
    } else {  // stay on the record we started from
      if (!load(here, Table::Read::Random)) setEof();
      syncWalker();
    }
    return false;
  }
  uint32_t n = total();
  uint32_t r = eof ? n + 1 : recno;
  uint32_t here = recno;
  bool wasEof = eof;
  for (;;) {
    if (dir > 0) {
      if (r >= n) {
        n = totalFresh();  // another workstation may have appended
        if (r >= n) break;
      }
      ++r;
    } else {
      if (r <= 1) break;
      --r;
    }
    if (!rejectsUnloaded(r) && load(r, Table::Read::Sequential) && isVisible()) return true;
  }
  if (dir > 0) {
    setEof();
  } else if (wasEof || !load(here, Table::Read::Sequential)) {
    setEof();
  }
  return false;
}

void Cursor::Impl::missingField(std::string_view field) const {
  throw XbaseError(ErrorCode::NotFound, "Field " + std::string(field) + " not found in " + table->name());
}

// ---------------------------------------------------------------- open and close

Cursor::Cursor() : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  registerCursor(this);
}

Cursor::~Cursor() {
  unregisterCursor(this);
  try {
    close();
  } catch (...) {
  }
}

std::unique_ptr<Cursor> Cursor::open(const std::string& dbfPath, std::string alias, OpenOptions options) {
  std::unique_ptr<Cursor> c(new Cursor());
  c->impl_->attach(Table::open(dbfPath, options));
  c->impl_->options = c->impl_->table->options();
  c->impl_->buffering = options.buffering;
  c->impl_->alias = alias.empty() ? lowerAscii(stemOf(fileNameOf(dbfPath))) : std::move(alias);
  c->impl_->firstVisible();
  c->impl_->land();
  return c;
}

bool Cursor::inUse(const std::string& dbfPath) { return tableInUse(dbfPath); }

void Cursor::sync() {
  Table& t = *impl_->table;
  t.flush();
  // fsync reaches a file's written pages through any descriptor of it.
  for (const std::string& path : {t.path(), t.fptPath(), t.index() ? t.cdxPath() : std::string()})
    if (!path.empty() && fileExists(path)) openFile(path, OpenMode::ReadOnly)->sync();
}

void Cursor::close() {
  if (!impl_->table) return;
  // Closing discards what was never committed: nothing reaches the table without commit().
  impl_->pending.clear();
  impl_->appendCount = 0;
  impl_->relations.clear();
  impl_->walker.reset();
  impl_->table->close();
  impl_->table.reset();
}

const std::string& Cursor::alias() const { return impl_->alias; }
const std::string& Cursor::path() const { return impl_->table->path(); }
const TableSchema& Cursor::schema() const { return impl_->table->schema(); }
TableVariant Cursor::variant() const { return impl_->table->variant(); }
CodePage Cursor::codePage() const { return impl_->table->codePage(); }
bool Cursor::exclusive() const { return impl_->table->exclusive(); }
bool Cursor::hasIndex() const { return impl_->table->index() != nullptr; }
bool Cursor::hasMemo() const { return impl_->table->fpt() != nullptr; }

// ---------------------------------------------------------------- navigation

bool Cursor::first() {
  impl_->flushRow();
  impl_->bof = false;
  bool ok = impl_->firstVisible();
  if (!ok) impl_->bof = true;
  impl_->land();
  impl_->afterMove();
  return ok;
}

bool Cursor::last() {
  impl_->flushRow();
  impl_->bof = false;
  bool ok = impl_->lastVisible();
  if (!ok) impl_->bof = true;
  impl_->land();
  impl_->afterMove();
  return ok;
}

bool Cursor::skip(int n) {
  impl_->flushRow();
  if (n == 0) {
    impl_->settleWalker();  // from the record as it was, before it is read again
    impl_->reread();
    impl_->afterMove();
    return !impl_->eof;
  }
  int dir = n > 0 ? 1 : -1;
  bool ok = true;
  {
    // The walk is one run of index reads: other workstations' writes are looked for once. It
    // ends before related cursors move, which may write.
    StructuralIndex* idx = impl_->walker ? impl_->table->index() : nullptr;
    if (idx) idx->beginReadRun();
    struct EndRun {
      StructuralIndex* idx;
      ~EndRun() {
        if (idx) idx->endReadRun();
      }
    } endRun{idx};
    for (int i = 0; i < (n > 0 ? n : -n); ++i) {
      if (dir < 0 && impl_->bof) {
        ok = false;
        break;
      }
      if (!impl_->stepVisible(dir)) {
        ok = false;
        if (dir < 0) {
          impl_->bof = true;
          if (impl_->eof) impl_->firstVisible();  // empty view: bof and eof together
        }
        break;
      }
      impl_->bof = false;
    }
  }
  impl_->afterMove();
  return ok;
}

bool Cursor::gotoRecord(uint32_t recno) {
  impl_->flushRow();
  // Records are never taken away while the table is open shared: the count needs reading only
  // for a record past the one last read.
  if (recno == 0 || (recno > impl_->total() && recno > impl_->totalFresh())) return false;
  if (!impl_->load(recno, Table::Read::Random)) return false;
  impl_->bof = false;
  impl_->syncWalker();
  impl_->afterMove();
  return true;
}

bool Cursor::bof() const { return impl_->bof; }
bool Cursor::eof() const { return impl_->eof; }
uint32_t Cursor::recno() const { return impl_->eof ? impl_->total() + 1 : impl_->recno; }
uint32_t Cursor::recordCount() { return impl_->totalFresh(); }
void Cursor::setShowDeleted(bool show) { impl_->showDeleted = show; }
bool Cursor::showDeleted() const { return impl_->showDeleted; }

// ---------------------------------------------------------------- order and seek

void Cursor::setOrder(std::string_view tag) {
  impl_->flushRow();
  if (tag.empty()) {
    impl_->order.clear();
    impl_->walker.reset();
    impl_->walkerLost = impl_->walkerDue = false;
    return;
  }
  StructuralIndex* idx = impl_->table->index();
  if (!idx || !idx->hasTag(tag))
    throw XbaseError(ErrorCode::NotFound, "Tag " + std::string(tag) + " not found in " + impl_->table->name());
  impl_->walker = idx->walker(tag);
  impl_->order = std::string(tag);
  impl_->syncWalker();
}

const std::string& Cursor::order() const { return impl_->order; }

std::vector<TagDef> Cursor::tags() const {
  StructuralIndex* idx = impl_->table->index();
  return idx ? idx->tags() : std::vector<TagDef>{};
}

bool Cursor::seek(const Value& key, bool nearest) {
  impl_->flushRow();
  if (!impl_->walker)
    throw XbaseError(ErrorCode::Invalid, "A seek in " + impl_->table->name() + " needs an order");
  StructuralIndex* idx = impl_->table->index();
  std::string k = idx->searchKey(impl_->order, key);
  impl_->bof = false;
  impl_->walkerLost = impl_->walkerDue = false;
  bool found = false;
  bool positioned = false;
  for (bool ok = impl_->walker->seek(k); impl_->walker->valid(); ok = impl_->walker->next()) {
    (void)ok;
    if (impl_->load(impl_->walker->recno(), Table::Read::Random) && impl_->isVisible()) {
      positioned = true;
      found = impl_->walker->key() == k;
      break;
    }
  }
  if (!positioned || (!found && !nearest)) impl_->setEof();
  impl_->afterMove();
  return found;
}

// ---------------------------------------------------------------- filter and relations

void Cursor::setFilter(Predicate p) {
  // Tried once on the blank record, so an unknown field or a comparison of the wrong kind is
  // reported here and not in the middle of a walk.
  BufferRecord blank(schema(), reinterpret_cast<const uint8_t*>(impl_->blank.data()), codePage());
  p.test(blank);
  impl_->hasFilter = !p.alwaysTrue();
  impl_->filter = p.bind(schema());
  impl_->filterOnBytes = impl_->hasFilter && impl_->filter.readsOnlyRecord();
}
void Cursor::clearFilter() {
  impl_->filter = Predicate();
  impl_->hasFilter = false;
  impl_->filterOnBytes = false;
}
bool Cursor::hasFilter() const { return impl_->hasFilter; }
bool Cursor::visible() const { return impl_->isVisible(); }

void Cursor::setRelation(Cursor* child, std::string keyExpr) {
  if (!child || child == this) throw XbaseError(ErrorCode::Invalid, "A relation needs another cursor");
  Impl::Relation rel;
  rel.child = child;
  std::string name = rtrim(keyExpr);
  size_t start = name.find_first_not_of(' ');
  name = start == std::string::npos ? std::string() : name.substr(start);
  rel.field = impl_->fieldIndex(name);
  if (rel.field < 0) rel.compiled = Expression::compile(keyExpr, schema(), CompileOptions{false, true});
  rel.expr = std::move(keyExpr);
  impl_->relations.push_back(std::move(rel));
  impl_->afterMove();
}

void Cursor::clearRelations() { impl_->relations.clear(); }

// ---------------------------------------------------------------- the current record

const uint8_t* Cursor::record() const { return impl_->recordBytes(); }
bool Cursor::deleted() const { return !impl_->eof && impl_->markedDeleted(); }

std::string Cursor::memoBytes(const FieldDef& field) const {
  if (impl_->eof || !isMemoType(field.type)) return {};
  auto it = impl_->pending.find(impl_->recno);
  if (it != impl_->pending.end()) {
    auto m = it->second.memos.find(impl_->fieldIndex(field.name));
    if (m != it->second.memos.end()) return m->second.text;
    if (!it->second.before) return {};  // a new record's memo that was never written
  }
  return impl_->table->memo(field, record());
}

TableText Cursor::memo(std::string_view field) const { return {memoBytes(impl_->need(field)), codePage()}; }

Value Cursor::get(std::string_view field) const {
  const FieldDef& f = impl_->need(field);
  if (isMemoType(f.type)) return Value::character(memoBytes(f));
  return decodeField(f, record(), variant());
}

TableText Cursor::text(std::string_view field) const {
  const FieldDef& f = impl_->need(field);
  if (isMemoType(f.type)) return {memoBytes(f), codePage()};
  return {std::string(reinterpret_cast<const char*>(record()) + f.offset, f.length), codePage()};
}

double Cursor::number(std::string_view field) const {
  const FieldDef& f = impl_->need(field);
  switch (f.type) {
    case FieldType::Numeric: case FieldType::Float: case FieldType::Integer:
    case FieldType::Currency: case FieldType::Double:
      return decodeField(f, record(), variant()).number;
    default:
      throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " of " + impl_->table->name() + " is not a number");
  }
}

Date Cursor::date(std::string_view field) const {
  const FieldDef& f = impl_->need(field);
  if (f.type != FieldType::Date && f.type != FieldType::DateTime)
    throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " of " + impl_->table->name() + " is not a date");
  return decodeField(f, record(), variant()).date;
}

bool Cursor::logical(std::string_view field) const {
  const FieldDef& f = impl_->need(field);
  if (f.type != FieldType::Logical)
    throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " of " + impl_->table->name() + " is not a logical");
  return decodeField(f, record(), variant()).logical;
}

// Expressions over this cursor reach its related cursors by alias ("rdmast.roadname").
const RecordSource* Cursor::related(std::string_view alias) const {
  for (const auto& r : impl_->relations)
    if (equalsNoCase(r.child->alias(), alias)) return r.child;
  return nullptr;
}

}  // namespace xbase
