// Cursor writes and buffering. Without buffering a change is written at once under the record's
// lock, applied to the record as it lies on disk then, so another workstation's change to other
// fields survives. With row or table buffering changes wait in the cursor; commit() hands them to
// the table's write path, which compares each record with the image the edit started from and
// refuses (Conflict, nothing written) when another workstation changed it meanwhile.
#include <cstring>

#include "xbase/cursor_impl.h"
#include "xbase/error.h"

namespace xbase {

void Cursor::Impl::requireRecord() const {
  if (eof) throw XbaseError(ErrorCode::Invalid, "There is no current record in " + table->name());
}

void Cursor::Impl::requireWritable() const {
  if (table->readOnly()) throw XbaseError(ErrorCode::Invalid, "Table " + table->name() + " is open read-only");
}

void Cursor::Impl::requireExclusive(const char* what) const {
  if (!table->exclusive())
    throw XbaseError(ErrorCode::Invalid, std::string(what) + " needs " + table->name() + " open exclusively");
}

void Cursor::Impl::requireNoPending(const char* what) const {
  if (!pending.empty())
    throw XbaseError(ErrorCode::Invalid, std::string(what) + " of " + table->name() +
                                             " needs its pending changes saved or reverted first");
}

void Cursor::Impl::catchUp() const {
  auto it = pending.find(recno);
  if (it != pending.end()) cur.assign(it->second.after);
  curLags = false;
}

void Cursor::Impl::flushRow() {
  if (buffering == Buffering::Row && !pending.empty()) commitPending();
}

void Cursor::Impl::modify(ImageChange change, MemoChange* memo) {
  requireRecord();
  requireWritable();
  settleWalker();  // on the entry of the record as it was before the change
  if (buffering == Buffering::None) {
    bool held = table->holdsLock(recno);
    if (!held && !table->lockRecord(recno))
      throw XbaseError(ErrorCode::Locked,
                       "Record " + std::to_string(recno) + " of " + table->name() + " is locked by another workstation");
    try {
      std::vector<RecordWrite> w(1);
      w[0].recno = recno;
      w[0].after.assign(blank.size(), '\0');
      table->read(recno, reinterpret_cast<uint8_t*>(w[0].after.data()), Table::Read::Fresh);
      change(w[0].after);
      if (memo) w[0].memos.push_back(std::move(*memo));
      table->commit(w);
      currentToReplace().swap(w[0].after);
    } catch (...) {
      if (!held) table->unlockRecord(recno);
      throw;
    }
    if (!held) table->unlockRecord(recno);
    return;
  }
  auto it = pending.find(recno);
  bool fresh = it == pending.end();
  if (fresh) {
    if (buffering == Buffering::Row && !pending.empty()) commitPending();
    const std::string& cur = current();
    it = pending.emplace(recno, Pending{cur, cur, {}}).first;
  }
  Pending& p = it->second;
  try {
    // The changes are all-or-nothing on the image (a value that does not fit is refused before
    // a byte moves), so they apply to the pending image in place.
    change(p.after);
    pendingCurrentChanged();
    if (memo) {
      auto m = p.memos.find(memo->field);
      if (m != p.memos.end()) {
        m->second.text = std::move(memo->text);
      } else {
        MemoChange mc = std::move(*memo);
        if (p.before)  // what this edit saw, checked again at commit
          mc.seenText = table->memo(table->schema().field(size_t(mc.field)),
                                    reinterpret_cast<const uint8_t*>(p.before->data()));
        p.memos.emplace(mc.field, std::move(mc));
      }
    }
  } catch (...) {
    if (fresh) {  // a refused first change leaves nothing pending, and the current image as it was
      pending.erase(it);
      curLags = false;
    }
    throw;
  }
}

std::vector<RecordWrite> Cursor::Impl::pendingWrites() {
  std::vector<RecordWrite> out;
  stageWrites(out, false);
  return out;
}

void Cursor::Impl::stageWrites(std::vector<RecordWrite>& out, bool take) {
  out.resize(pending.size());
  memoRefsKept.clear();
  size_t i = 0, memoRefBytes = 0;
  for (auto& [r, p] : pending) {  // provisional numbers ascend, so appends keep their order
    RecordWrite& w = out[i++];
    w.recno = p.before ? r : 0;
    w.before = p.before;
    w.memos.clear();
    w.disk.clear();
    w.finalRecno = 0;
    if (take) {
      w.memos.reserve(p.memos.size());
      for (auto& [f, m] : p.memos) memoRefBytes += table->schema().field(size_t(f)).length;
    } else {
      w.after.assign(p.after);
      for (auto& [f, m] : p.memos) w.memos.push_back(m);
    }
  }
  if (!take) return;
  memoRefsKept.reserve(memoRefBytes);
  // Nothing from here on allocates: once one image has moved, all of them do.
  i = 0;
  for (auto& [r, p] : pending) {
    (void)r;
    RecordWrite& w = out[i++];
    w.after.swap(p.after);
    for (auto& [f, m] : p.memos) {
      // The commit writes memo pointers into the image: kept to be put back if it fails.
      const FieldDef& fd = table->schema().field(size_t(f));
      memoRefsKept.append(w.after, fd.offset, fd.length);
      w.memos.push_back(std::move(m));
    }
  }
}

void Cursor::Impl::giveBack(std::vector<RecordWrite>& writes) {
  size_t i = 0, kept = 0;
  for (auto& [r, p] : pending) {
    (void)r;
    RecordWrite& w = writes[i++];
    p.after.swap(w.after);
    size_t j = 0;
    for (auto& [f, m] : p.memos) {
      m = std::move(w.memos[j++]);
      const FieldDef& fd = table->schema().field(size_t(f));
      p.after.replace(fd.offset, fd.length, memoRefsKept, kept, fd.length);
      kept += fd.length;
    }
  }
}

void Cursor::Impl::finishCommit(std::vector<RecordWrite>& writes) {
  size_t i = 0;
  bool moved = false;
  for (auto& [r, p] : pending) {
    (void)p;
    RecordWrite& w = writes[i++];
    if (r == recno && !eof) {
      recno = w.finalRecno;  // an appended record takes its final number
      currentToReplace().swap(w.after);  // the image as written, memo pointers set
      moved = true;
    }
  }
  if (pending.size() == 1 && spare.empty()) {
    spare = pending.extract(pending.begin());
    spare.mapped().memos.clear();
  }
  pending.clear();
  appendCount = 0;
  appendBase = 0;
  if (moved) syncWalker();
}

void Cursor::Impl::commitPending() {
  if (pending.empty()) return;
  // The pending images themselves go to the table, not copies; a failed commit puts them back.
  stageWrites(writeScratch, true);
  try {
    table->commit(writeScratch);
  } catch (...) {
    giveBack(writeScratch);
    throw;
  }
  finishCommit(writeScratch);
  if (writeScratch.size() > 16) writeScratch = {};  // a large table-buffered commit keeps no copies
}

void Cursor::Impl::revertPending() {
  bool currentWasNew = !eof && pending.count(recno) && !pending[recno].before;
  pending.clear();
  appendCount = 0;
  appendBase = 0;
  if (eof) return;
  if (currentWasNew || recno > table->refreshCount()) {
    setEof();
    return;
  }
  table->read(recno, reinterpret_cast<uint8_t*>(currentToReplace().data()), Table::Read::Fresh);
  syncWalker();
}

// ---------------------------------------------------------------- public writes

void Cursor::Impl::refuseValue(const FieldDef& f) const {
  throw XbaseError(ErrorCode::Invalid, "The value does not fit field " + f.name + " of " + table->name());
}

void Cursor::replace(std::string_view field, const Value& v) {
  const FieldDef& f = impl_->need(field);
  // The common case of a form or an import filling a buffered record field after field: the
  // value goes straight into the pending image.
  Impl::Pending* p = isMemoType(f.type) ? nullptr : impl_->pendingCurrent();
  if (p) [[likely]] {
    if (impl_->walkerDue) [[unlikely]] impl_->settleWalker();
    auto* img = reinterpret_cast<uint8_t*>(p->after.data());
    // Text into text, most of a record, skips the codec's dispatch.
    if (f.type == FieldType::Character && v.kind == ValueKind::Character)
      encodeText(f, v.text, img);
    else if (!encodeField(f, v, img, impl_->table->variant()))
      impl_->refuseValue(f);
    impl_->pendingCurrentChanged();
    return;
  }
  impl_->replaceValue(f, v);
}

void Cursor::Impl::replaceValue(const FieldDef& f, const Value& v) {
  if (isMemoType(f.type)) {
    if (v.kind != ValueKind::Character && !v.isNull())
      throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " of " + table->name() + " holds text");
    self->replaceText(f.name, v.text);
    return;
  }
  TableVariant var = table->variant();
  modify([&](std::string& img) {
    if (!encodeField(f, v, reinterpret_cast<uint8_t*>(img.data()), var)) refuseValue(f);
  });
}

void Cursor::replaceText(std::string_view field, std::string_view bytes) {
  const FieldDef& f = impl_->need(field);
  if (isMemoType(f.type)) {
    MemoChange m;
    m.field = impl_->indexOfOwn(f);
    m.text = std::string(bytes);
    impl_->modify([](std::string&) {}, &m);
    return;
  }
  if (f.type != FieldType::Character)
    throw XbaseError(ErrorCode::Invalid, "Field " + f.name + " of " + impl_->table->name() + " is not a text field");
  impl_->modify([&](std::string& img) { encodeText(f, bytes, reinterpret_cast<uint8_t*>(img.data())); });
}

void Cursor::replaceText(std::string_view field, const TableText& text) {
  replaceText(field, inPage(text, codePage()).bytes);
}

void Cursor::appendBlank() {
  Impl& d = *impl_;
  d.requireWritable();
  if (d.buffering == Buffering::None) {
    std::vector<RecordWrite> w(1);
    w[0].after = d.blank;
    d.table->commit(w);
    d.currentToReplace().swap(w[0].after);
    d.recno = w[0].finalRecno;
  } else {
    if (d.buffering == Buffering::Row) d.commitPending();
    if (d.appendCount == 0) d.appendBase = d.table->refreshCount();
    uint32_t r = d.appendBase + ++d.appendCount;
    if (d.spare.empty()) {
      d.pending.emplace(r, Impl::Pending{std::nullopt, d.blank, {}});
    } else {
      d.spare.key() = r;
      Impl::Pending& p = d.spare.mapped();
      p.before.reset();
      p.after.assign(d.blank);
      p.memos.clear();
      d.pending.insert(std::move(d.spare));
    }
    d.recno = r;
    d.pendingCurrentChanged();  // the blank pending image is the current record
  }
  d.eof = false;
  d.bof = false;
  d.walkerLost = d.walker != nullptr;
  d.walkerDue = false;
  if (d.walker && d.buffering == Buffering::None) d.syncWalker();
  d.afterMove();
}

void Cursor::deleteRecord() {
  impl_->modify([](std::string& img) { img[0] = '*'; });
}

void Cursor::recall() {
  impl_->modify([](std::string& img) { img[0] = ' '; });
}

void Cursor::setBuffering(Buffering mode) {
  if (mode != impl_->buffering) impl_->requireNoPending("A change of buffering");
  impl_->buffering = mode;
}

Buffering Cursor::buffering() const { return impl_->buffering; }
bool Cursor::hasPendingChanges() const { return !impl_->pending.empty(); }
void Cursor::commit() { impl_->commitPending(); }

void Cursor::rebasePending() {
  Impl& d = *impl_;
  for (auto& [r, p] : d.pending) {
    if (!p.before) continue;  // an append has nothing to meet
    std::string disk(d.blank.size(), '\0');
    if (!d.table->read(r, reinterpret_cast<uint8_t*>(disk.data()), Table::Read::Fresh)) continue;
    for (auto& [f, m] : p.memos)
      if (m.seenText)
        m.seenText = d.table->memo(d.table->schema().field(size_t(f)), reinterpret_cast<const uint8_t*>(disk.data()));
    p.before = std::move(disk);
  }
}
bool Cursor::changedElsewhere() const {
  const Impl& d = *impl_;
  for (const auto& [r, p] : d.pending) {
    if (!p.before) continue;
    std::string disk(d.blank.size(), '\0');
    if (!d.table->read(r, reinterpret_cast<uint8_t*>(disk.data()), Table::Read::Fresh)) return true;  // gone
    if (disk != *p.before) return true;
    for (const auto& [f, m] : p.memos)
      if (m.seenText &&
          d.table->memo(d.table->schema().field(size_t(f)), reinterpret_cast<const uint8_t*>(disk.data())) != *m.seenText)
        return true;
  }
  return false;
}

void Cursor::revert() { impl_->revertPending(); }

// ---------------------------------------------------------------- locks

bool Cursor::lockRecord() {
  Impl& d = *impl_;
  if (d.eof) return false;
  auto it = d.pending.find(d.recno);
  if (it != d.pending.end() && !it->second.before) return true;  // not on disk yet
  d.settleWalker();  // from the record as it was before the lock reads it again
  if (!d.table->lockRecord(d.recno)) return false;
  if (it == d.pending.end())  // a lock shows the record as it is now
    d.table->read(d.recno, reinterpret_cast<uint8_t*>(d.currentToReplace().data()), Table::Read::Fresh);
  return true;
}

void Cursor::unlockRecord() {
  if (!impl_->eof) impl_->table->unlockRecord(impl_->recno);
}

void Cursor::unlockAll() { impl_->table->unlockAll(); }

}  // namespace xbase
