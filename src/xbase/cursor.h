// A cursor is one work area: an open of a table with its own record pointer, order, filter,
// relation and buffer. One table may be open in several cursors at once (each its own open of
// the files, so record locks between them hold as between workstations).
//
// Reads never show records marked deleted unless showDeleted(true). Text equality is
// whole-string. Writes go through the buffer: with Buffering::None every replace is committed at
// once under the record lock; with Row or Table buffering the changes wait for commit(), which
// compares each changed record with the image read before the edit and throws Conflict instead
// of overwriting another workstation's change; revert() discards every pending change, appended
// records included.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/codepage.h"
#include "xbase/expression.h"
#include "xbase/field.h"
#include "xbase/index_api.h"
#include "xbase/predicate.h"
#include "xbase/table_text.h"

namespace xbase {

class Table;
class TablesSetAside;

enum class Buffering { None, Row, Table };

struct OpenOptions {
  bool exclusive = false;  // refused with InUse while the table is open anywhere else
  bool readOnly = false;
  Buffering buffering = Buffering::None;
  std::chrono::milliseconds lockWait{5000};  // bounded wait for record, header and index locks
  // Opens the table as one without a structural index, its index file not read whatever its
  // state (the index rebuild, which replaces it). Exclusive opens only: writes through such an
  // open do not reach the index.
  bool ignoreIndex = false;
};

struct CreateOptions {
  TableVariant variant = TableVariant::Current;
  CodePage codePage = CodePage::Cp1252;
  std::vector<TagDef> tags;  // a structural index with these tags is created when non-empty
  uint16_t memoBlockSize = 64;
};

class Cursor : public RecordSource {
 public:
  ~Cursor() override;
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  // Opens a table file; the .fpt and .cdx beside it are found without regard to letter case.
  static std::unique_ptr<Cursor> open(const std::string& dbfPath, std::string alias = {},
                                      OpenOptions options = {});
  // Creates a new empty table (replacing a file there) and opens it exclusively.
  static std::unique_ptr<Cursor> create(const std::string& dbfPath, const TableSchema& schema,
                                        CreateOptions options = {}, std::string alias = {});
  // True when somebody (this process included) holds the table open: the in-use test.
  static bool inUse(const std::string& dbfPath);

  const std::string& alias() const;
  const std::string& path() const;
  const TableSchema& schema() const override;
  TableVariant variant() const;
  CodePage codePage() const override;
  bool exclusive() const;
  bool hasIndex() const;
  bool hasMemo() const;

  // --- navigation (in the present order and filter) ---
  bool first();                 // false (and eof) when no record is visible
  bool last();
  bool skip(int n = 1);         // false when it ran into bof or eof
  bool gotoRecord(uint32_t recno);  // physical record number; false when out of range
  bool bof() const;
  bool eof() const;
  uint32_t recno() const override;   // at eof: recordCount() + 1
  uint32_t recordCount();            // physical records (deleted included), refreshed from the header
  void setShowDeleted(bool show);
  bool showDeleted() const;

  // --- order and seek ---
  void setOrder(std::string_view tag);  // "" for record order; throws NotFound
  const std::string& order() const;
  std::vector<TagDef> tags() const;
  // Seeks the value in the present order (whole-string: a shorter text is padded). On a miss the
  // cursor is at eof, or with nearest=true at the first record after where the key would be.
  bool seek(const Value& key, bool nearest = false);

  // --- filter ---
  void setFilter(Predicate p);
  void clearFilter();
  bool hasFilter() const;
  bool visible() const;  // the current record passes the filter and the deleted rule

  // --- relation: after each move the child seeks the value of keyExpr in its order ---
  void setRelation(Cursor* child, std::string keyExpr);
  void clearRelations();

  // --- the current record ---
  // The current record's bytes, pending changes applied; read when first asked for after a move.
  // Valid until the cursor moves or changes the record.
  const uint8_t* record() const override;
  bool deleted() const override;
  Value get(std::string_view field) const;      // throws NotFound for an unknown field
  // A C field's bytes (padded) or a memo's text, with the table's code page: the screen and the
  // files that want UTF-8 decode it by that page (toUtf8), never as UTF-8.
  TableText text(std::string_view field) const;
  double number(std::string_view field) const;
  Date date(std::string_view field) const;
  bool logical(std::string_view field) const;
  std::string memoBytes(const FieldDef& field) const override;
  TableText memo(std::string_view field) const;
  // The cursor of a relation of this one, by alias (for "alias.field" in expressions).
  const RecordSource* related(std::string_view alias) const override;

  // --- writes ---
  void replace(std::string_view field, const Value& v);  // throws Invalid when v does not fit
  void replaceText(std::string_view field, std::string_view bytes);  // C or memo, bytes in codePage()
  // Text of any code page (another table's), re-encoded into this table's.
  void replaceText(std::string_view field, const TableText& text);
  void appendBlank();   // the new record becomes current; its number is provisional until commit
  void deleteRecord();
  void recall();
  void setBuffering(Buffering mode);
  Buffering buffering() const;
  bool hasPendingChanges() const;
  void commit();   // throws Conflict / Locked; on failure nothing of the commit is written
  void revert();
  // After a Conflict, when the user chose to write over: each pending change now starts from the
  // record as it lies on disk, so the next commit replaces what other workstations stored
  // meanwhile (the last save wins). A change made after this is again refused by commit.
  void rebasePending();
  // True when another workstation has changed a record this open holds changes to since the
  // edit began: commit() would be refused with Conflict. Nothing is locked or written.
  bool changedElsewhere() const;

  // --- locks ---
  bool lockRecord();   // the current record, bounded wait
  void unlockRecord();
  void unlockAll();

  // --- whole-table operations ---
  // Writes what the open holds back (an exclusive open's batched appends) and has the table, memo
  // and index files reach the disk, so a following step may rely on them surviving a crash.
  void sync();
  void pack();   // exclusive: writes new files beside the old and renames them over
  void zap();    // exclusive
  // Copies the visible records (or those meeting `where`) to a new table; a copy to the Legacy
  // variant refuses field types it cannot hold, naming the field. `fields` empty = all. `fill`
  // sees each row before it is written, laid out as the new table's record `recno`, and may
  // change its fields (not its memo fields).
  using RowFill = std::function<void(const TableSchema& schema, uint32_t recno, std::string& row)>;
  void copyTo(const std::string& dbfPath, TableVariant variant, const Predicate* where = nullptr,
              const std::vector<std::string>& fields = {}, const std::vector<TagDef>& tags = {},
              const RowFill& fill = {});
  // Appends every visible record of `source`, each field taking the value of the field of the
  // same name (fields the target lacks are dropped, new ones stay blank). Returns the count.
  uint32_t appendFrom(Cursor& source);
  // The same for the listed records of `source` (record numbers, in the order given).
  uint32_t appendFrom(Cursor& source, const std::vector<uint32_t>& recnos);

  // --- index maintenance (exclusive) ---
  void dropAllTags();   // clears the header flag first, then removes the index file
  void createTags(const std::vector<TagDef>& tags);
  // Builds a structural index with these tags over every record beside the table and puts it
  // in place of the old one (unread, whatever its state) only when it is complete; the index
  // flag is set after. A failed build leaves the old index file and the flag as they were.
  void replaceIndex(const std::vector<TagDef>& tags);
  // Clears the header's index flag, leaving the index file where it lies: the table then opens
  // without it.
  void clearIndexFlag();
  void reindex();
  StructuralIndex* index();

  void close();

  // --- for grids and lists over a cursor (cursor_twin.cpp) ---
  // A second open of the same table, read-only, with this cursor's order, filter and deleted
  // rule, at its first record: it moves without moving this cursor. Throws InUse for a table
  // this cursor holds exclusively.
  std::unique_ptr<Cursor> twin() const;
  const Predicate* filter() const;  // null when there is none
  // Entries are numbered 0.. in the present order (deleted and filtered records included; in
  // record order the record number less one).
  uint64_t keyCount();
  uint64_t ordinal();               // of the current record; keyCount() at eof
  bool gotoOrdinal(uint64_t n);     // that entry, visible or not; false (eof) past the end
  // The entries whose key lies within From and To, both inclusive (texts blank-padded and
  // compared whole, as every range is): [begin, end) in the present order. `keyBytes` > 0
  // bounds only the key's first bytes (a field at the start of a compound key, "lname" of
  // "lname+fname"), whatever follows them.
  struct KeyScope {
    uint64_t begin = 0, end = 0;
    uint64_t size() const { return end > begin ? end - begin : 0; }
  };
  KeyScope keyScope(const Value& from, const Value& to, int keyBytes = 0);
  // Moves whenever the index file's change counter has moved (another open wrote a key) since
  // this cursor last looked; 0 in record order.
  uint64_t indexGeneration();

 private:
  friend class DataSession;  // commits several cursors as one (prepare all, then write)
  friend class TablesSetAside;
  friend TablesSetAside setAsideTablesIn(const std::string& folder);
  Cursor();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Every cursor of this process over a table of one folder lets go of it for a while, so that
// another program (the data-file repair) can take the table exclusively: what each cursor holds
// back is written, its locks are given back, and its files stay open unused. reopen() opens
// each table afresh and puts every cursor back where it stood, with its order, filter,
// relations and buffered changes. Nothing may use those cursors in between.
class TablesSetAside {
 public:
  TablesSetAside() = default;
  TablesSetAside(TablesSetAside&& other) noexcept : cursors_(std::move(other.cursors_)) { other.cursors_.clear(); }
  TablesSetAside& operator=(TablesSetAside&&) = delete;
  ~TablesSetAside();  // reopens what reopen() has not

  bool empty() const { return cursors_.empty(); }
  std::vector<std::string> tables() const;  // their file names, each once, in name order
  // "zlog.dbf: why" for each cursor whose table could not be opened again; such a cursor stays
  // on its old files.
  std::vector<std::string> reopen();

 private:
  friend TablesSetAside setAsideTablesIn(const std::string& folder);
  std::vector<Cursor*> cursors_;
};
TablesSetAside setAsideTablesIn(const std::string& folder);

// Reads a field of the first record of a one-record table, gives it to `next`, and writes what
// `next` returns, all under that record's lock with a bounded wait. nullopt from `next` writes
// nothing. Throws Locked ("... is locked by another workstation") when the wait runs out.
// Returns {value read, value written}.
struct CounterStep {
  Value read;
  std::optional<Value> written;
};
CounterStep advanceCounter(const std::string& dbfPath, std::string_view field,
                           const std::function<std::optional<Value>(const Value&)>& next,
                           std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

}  // namespace xbase
