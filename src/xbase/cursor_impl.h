// The private state of a Cursor, shared by cursor.cpp (navigation and fields), buffer.cpp
// (writes, buffering, commit and revert) and table_ops.cpp (create, pack, zap, copy, append).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "xbase/cursor.h"
#include "xbase/table.h"

namespace xbase {

// A change to a record image: a reference to the caller's callable, so a replace allocates
// nothing. Lives only as long as the call it is passed to.
class ImageChange {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, ImageChange>)
  ImageChange(F&& f)
      : obj_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, std::string& img) { (*static_cast<std::remove_reference_t<F>*>(o))(img); }) {}
  void operator()(std::string& img) const { call_(obj_, img); }

 private:
  void* obj_;
  void (*call_)(void*, std::string&);
};

// Every cursor alive in this process, for setAsideTablesIn (cursor_aside.cpp).
void registerCursor(Cursor* c);
void unregisterCursor(Cursor* c);
std::vector<Cursor*> liveCursors();
bool cursorIsLive(Cursor* c);

struct Cursor::Impl {
  Cursor* self = nullptr;
  std::unique_ptr<Table> table;
  std::string alias;
  OpenOptions options;
  Buffering buffering = Buffering::None;

  // Position. At eof recno is 0 and the current image is the blank record.
  uint32_t recno = 0;
  bool bof = false, eof = true;
  std::string blank;

  // The current record as every reader sees it, pending changes applied. A move leaves the
  // record unread, and it is read here when first asked for (a field, the deleted mark, the
  // image); a buffered record being filled field after field is written to its pending image
  // only, and the current image catches up here when next read.
  const std::string& current() const {
    if (unread) [[unlikely]] readUnread();
    if (curLags) [[unlikely]] catchUp();
    return cur;
  }
  // The current image to be replaced whole (a read from the file, a record loaded).
  std::string& currentToReplace() {
    curLags = false;
    unread = false;
    return cur;
  }
  // The current record's pending image has changed: the current image follows when read.
  void pendingCurrentChanged() {
    curLags = true;
    unread = false;
  }
  // The current record (recno, no pending change) is to be read from the file in this mode
  // when first asked for.
  void leaveUnread(Table::Read mode) {
    curLags = false;
    unread = true;
    unreadMode = mode;
  }
  // The current record's bytes for a reader: where the record is unread and the open maps the
  // file, the record in the mapping, which is what reading it would copy (no other open writes).
  const uint8_t* recordBytes() const {
    if (unread)
      if (const uint8_t* p = table->mappedRecord(recno)) return p;
    return reinterpret_cast<const uint8_t*>(current().data());
  }
  // The current record's deleted mark, read alone where the open has it without a system call
  // (the marks an exclusive open keeps, its mapping, the read cache), else with the image.
  bool markedDeleted() const {
    if (unread) {
      if (int known = table->knownDeleted(recno); known >= 0) return known == 1;
      if (const uint8_t* p = table->view(recno, unreadMode)) return p[0] == '*';
    }
    return current()[0] == '*';
  }

  // Buffered changes by record number; appended records take provisional numbers above
  // appendBase (the table's count when the first of them was added).
  struct Pending {
    std::optional<std::string> before;  // nullopt: an appended record
    std::string after;
    std::map<int, MemoChange> memos;    // by field index
  };
  std::map<uint32_t, Pending> pending;
  uint32_t appendBase = 0, appendCount = 0;
  // Kept from the last commit of a single record, so a row-buffered append loop allocates
  // neither a pending entry nor its write for each record.
  std::map<uint32_t, Pending>::node_type spare;
  std::vector<RecordWrite> writeScratch;

  std::string order;
  std::unique_ptr<TagWalker> walker;
  bool walkerLost = false;  // the current record is not in the tag (a FOR condition)
  // The walker is to be placed on the current record's entry when next moved or asked for its
  // place (settleWalker): a go-to by record number leaves the record unread.
  bool walkerDue = false;
  Predicate filter;
  bool hasFilter = false;
  bool filterOnBytes = false;  // the filter reads only the record: tried before loading it
  bool showDeleted = false;

  struct Relation {
    Cursor* child = nullptr;
    std::string expr;
    int field = -1;  // a plain field of this table, else the compiled expression
    std::optional<Expression> compiled;
  };
  std::vector<Relation> relations;
  mutable size_t fieldHint = 0;  // where the last lookup by name matched: records fill in order

  // --- helpers (cursor.cpp) ---
  void attach(std::unique_ptr<Table> t);
  uint32_t total() const;  // records including provisional appends, without a header read
  uint32_t totalFresh();
  bool load(uint32_t r, Table::Read mode);  // record r as the current one, pending changes applied
  bool isVisible() const;
  // True when record r is certainly not visible, judged on its bytes in the read cache without
  // loading it (a filter on the record's own fields, no buffered change of r).
  bool rejectsUnloaded(uint32_t r);
  void setEof();
  // In a shared open, after a move: a record read from the page cache is read again from the
  // file when next asked for (not a pending one). reread(): whatever it was read from.
  void land();
  void reread();
  void afterMove();
  bool firstVisible();
  bool lastVisible();
  bool stepVisible(int dir);  // one visible record forward/back; false at the edge
  void syncWalker();    // the walker follows the current record (settled when needed)
  void settleWalker();  // places it now, from the current image, when due
  // Inline: every replace and read by name passes here.
  int fieldIndex(std::string_view field) const {
    int i = table->schema().indexOf(field, fieldHint);
    if (i >= 0) fieldHint = size_t(i);
    return i;
  }
  const FieldDef& need(std::string_view field) const {
    int i = fieldIndex(field);
    if (i < 0) [[unlikely]] missingField(field);
    return table->schema().field(size_t(i));
  }
  [[noreturn]] void missingField(std::string_view field) const;
  // The index of a field that need() returned.
  int indexOfOwn(const FieldDef& f) const { return int(&f - table->schema().fields().data()); }

  // --- buffering (buffer.cpp) ---
  void requireRecord() const;
  void requireWritable() const;
  void flushRow();  // row buffering: moving off a changed record commits it
  // The pending change of the current record; null when none. Only a buffered, writable open
  // has pending changes.
  Pending* pendingCurrent() {
    if (eof || pending.empty()) return nullptr;
    // With row buffering the record being filled is the only pending one.
    if (auto first = pending.begin(); first->first == recno) return &first->second;
    auto it = pending.find(recno);
    return it == pending.end() ? nullptr : &it->second;
  }
  // What replace() does but for its common case: a memo field, the first change of a record,
  // a write with no buffering.
  void replaceValue(const FieldDef& f, const Value& v);
  [[noreturn]] void refuseValue(const FieldDef& f) const;  // "The value does not fit ..."
  void modify(ImageChange change, MemoChange* memo = nullptr);  // `memo` is moved from
  void commitPending();
  void revertPending();
  std::vector<RecordWrite> pendingWrites();  // copies: the pending changes stay as they are
  void finishCommit(std::vector<RecordWrite>& writes);
  void requireExclusive(const char* what) const;
  void requireNoPending(const char* what) const;

 private:
  // The writes of the pending changes into `out`, reusing its buffers; `take`: the pending
  // images and memos move into them, to be put back by giveBack() if the commit fails.
  void stageWrites(std::vector<RecordWrite>& out, bool take);
  void giveBack(std::vector<RecordWrite>& writes);
  std::string memoRefsKept;  // the memo pointers of the images taken, in pending order
  void catchUp() const;
  void readUnread() const;
  // Reached through current() and currentToReplace() only. curLags: cur is behind the pending
  // image of the current record. unread: cur is not the current record yet; it is read in
  // unreadMode.
  mutable std::string cur;
  mutable bool curLags = false;
  mutable bool unread = false;
  Table::Read unreadMode = Table::Read::Random;
  mutable Table::Read readMode = Table::Read::Random;  // how cur was last read from the table
};

}  // namespace xbase
