// The model of every browse and picker list: the rows of a cursor in its order and filter, read
// as the view asks for them. It reads through a twin open of its own, so the caller's record,
// order, filter and buffer never move while the grid scrolls. Rows come in pages, found by entry
// number in the order's index and cached until the index's change counter moves. The row count
// is the number of index entries in the scope: exact without a filter or deleted records, an
// estimate with them, corrected when the reading reaches the end.
//
// Edits go through the caller's cursor (it moves to the edited record, into its buffer) and the
// row is read again from there. Other rows show what is committed: a record the caller appended
// or changed in its buffer without the grid shows once it is committed. A record added or
// deleted through the grid is committed at once (with the caller's other pending changes), so
// the rows show it; a refused commit leaves the change pending in the caller's buffer.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "xbase/cursor.h"

namespace formbase {

struct BrowseColumn {
  std::string field;    // field of the table
  std::string heading;  // column heading
  // A column shown from the record by a rule of its own ("the first 40 characters of the
  // notes"); such a column is never editable.
  std::function<QString(const xbase::Cursor&)> shown = {};
  std::string mask = {};  // the cell's entry pattern ("999-999-9999"); empty: free text
  // Empty to accept a typed value, else the refusal shown in the message window; the value is
  // not stored.
  std::function<std::string(const QString&)> valid = {};
};

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPageRows = 64;

  // When the twin cannot be opened (a table held exclusively) the model has no rows and
  // error() says why.
  GridModel(xbase::Cursor& caller, std::vector<BrowseColumn> columns, QObject* parent = nullptr);
  ~GridModel() override;

  // Only the entries whose order key lies within From and To (both inclusive; `keyBytes` as
  // Cursor::keyScope). Without a scope every entry of the order.
  void setScope(const xbase::Value& from, const xbase::Value& to, int keyBytes = 0);
  void clearScope();
  // Takes the caller's present order, filter and deleted rule again (a "Sort by" button, a new
  // filter); the scope stays.
  void follow();
  void setEditable(bool editable);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Why the column does not take the typed text (what its field cannot hold, or its own
  // check), in UTF-8; empty when it takes it. setData() refuses what this refuses.
  std::string cellRefusal(int column, const QString& typed) const;

  const QString& error() const { return error_; }
  bool rowCountExact() const { return exact_; }
  uint32_t recnoAt(int row) const;   // 0 when the row has no record
  int rowOf(uint32_t recno) const;   // the row of a record (near it under a filter); -1: none
  // Drops the cached rows when the index changed since the last look, and tells the view.
  // True when it did.
  bool refreshIfChanged();
  // Forgets the rows edited through the caller (after the caller committed or reverted).
  void clearEdits();
  // A blank record appended through the caller and committed; the caller stands on it. Its row;
  // kHidden when the filter in force hides it, kRefused when it was not added (the refusal is
  // shown).
  static constexpr int kHidden = -1, kRefused = -2;
  int appendRecord();
  // The row's record marked deleted through the caller and committed: the row goes. False when
  // the row has no record or the commit was refused (the refusal is shown).
  bool deleteRow(int row);
  size_t cachedPages() const { return pages_.size(); }

 private:
  struct Row {
    uint32_t recno = 0;
    QStringList cells;
  };
  struct Page {
    uint64_t start = 0, end = 0;  // entry numbers read: [start, end)
    std::vector<Row> rows;
    uint64_t used = 0;
    bool atEnd = false;    // the reading ran into the end of the scope
    bool chained = false;  // read on from page 0 without a gap: its rows are where they belong
  };
  void openTwin();
  void rebuild(const std::function<void()>& change);  // the change, then every row anew
  const Row* row(int r) const;
  Page& page(int p) const;
  Page readForward(int p, uint64_t from) const;
  Page readBackward(int p, int rows) const;
  Row rowHere(const xbase::Cursor& c) const;
  int measure();  // the scope, page 0, how many entries a row takes; returns the row count
  int measureScope();
  void recount(int newCount);
  void recountLater(int newCount) const;
  bool commitCaller();  // false: refused, and the refusal shown
  void reread();        // every row anew after the caller's commit

  xbase::Cursor& caller_;
  std::unique_ptr<xbase::Cursor> twin_;
  std::vector<BrowseColumn> columns_;
  std::vector<const xbase::FieldDef*> fields_;
  struct Bounds {
    xbase::Value from, to;
    int keyBytes = 0;
  };
  std::optional<Bounds> bounds_;
  xbase::Cursor::KeyScope scope_;
  int rows_ = 0;
  mutable bool exact_ = true;
  double entriesPerRow_ = 1.0;
  bool editable_ = false;
  uint64_t generation_ = 0;
  uint32_t records_ = 0;
  mutable std::map<int, Page> pages_;
  mutable uint64_t tick_ = 0;
  mutable std::chrono::steady_clock::time_point lastLook_;
  mutable bool lookQueued_ = false;
  std::map<uint32_t, QStringList> edited_;
  QString error_;
};

}  // namespace formbase
