// The child-row grid `roaddet` (see roaddet.h).
#include "formbase/roaddet.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

#include "formbase/bound_controls.h"
#include "formbase/core/entry_rules.h"
#include "formbase/form_messages.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace formbase {

namespace {

// Decides which child rows belong to the parent. Values of different kinds do not match, and kinds
// not listed here do not match even themselves, so a row with such a key is not shown.
bool sameKey(const xbase::Value& a, const xbase::Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case xbase::ValueKind::Character: return xbase::textEquals(a.text, b.text);
    case xbase::ValueKind::Numeric: return a.number == b.number;
    case xbase::ValueKind::Date: return a.date == b.date;
    case xbase::ValueKind::Logical: return a.logical == b.logical;
    default: return false;
  }
}

}  // namespace

// Holds a copy of the child rows that match the parent's key. recnos_[i] is the record number of
// rows_[i], and the two are filled together. Painting reads the copy; an edit goes to the table
// first and is then read back into it. reload() is what picks up other changes to the table.
class RoadDet::Model : public QAbstractTableModel {
 public:
  Model(DataSource source, std::string childAlias, std::string keyField, std::string keyTag,
        std::function<std::optional<xbase::Value>()> parentKey, std::vector<GridColumn> columns, QObject* parent)
      : QAbstractTableModel(parent),
        source_(source),
        childAlias_(std::move(childAlias)),
        keyField_(std::move(keyField)),
        keyTag_(std::move(keyTag)),
        parentKey_(std::move(parentKey)),
        columns_(std::move(columns)) {}

  xbase::Cursor* child() const { return source_.cursor(Binding{childAlias_, keyField_}); }

  void reload() {
    // Opened before the lists are cleared and closed on every way through, so the view does not
    // use indexes into rows that are gone.
    beginResetModel();
    rows_.clear();
    recnos_.clear();
    xbase::Cursor* c = child();
    std::optional<xbase::Value> key = parentKey_ ? parentKey_() : std::nullopt;
    // Taken before the scan moves the cursor. Zero stands for no current record.
    const uint32_t current = c && !c->eof() ? c->recno() : 0;
    if (c && key) {
      auto take = [&] {
        recnos_.push_back(c->recno());
        std::vector<xbase::Value> row;
        for (const auto& col : columns_) {
          Binding b = Binding::parse(col.binding);
          // A field the table lacks gives an empty value instead of being left out, so the values
          // stay in step with columns_.
          row.push_back(c->schema().find(b.name) ? c->get(b.name) : xbase::Value{});
        }
        rows_.push_back(std::move(row));
      };
      // In key order equal keys lie together, so the walk can stop at the first other key: with 5,
      // 5, 7 and parent key 5 it takes two rows and stops at 7. In any other order the whole table
      // must be read.
      if (!keyTag_.empty() && c->order() == keyTag_) {
        for (bool ok = c->seek(*key); ok && !c->eof() && sameKey(c->get(keyField_), *key); ok = c->skip(1)) take();
      } else {
        for (bool ok = c->first(); ok && !c->eof(); ok = c->skip(1))
          if (sameKey(c->get(keyField_), *key)) take();
      }
      // The row that was current stays so (a row just added or duplicated); else the first row,
      // or the end of the table when there is none.
      if (!recnos_.empty()) {
        // The scan has moved the cursor, so it is put back. With records 10, 12, 15 listed and 12
        // current before, it returns to 12; had it been on 20, it goes to 10.
        c->gotoRecord(rowOf(current) >= 0 ? current : recnos_.front());
      } else {
        c->last();
        // last() stands on a record, so one more step is needed to pass the end; an empty table is
        // there already.
        if (!c->eof()) c->skip(1);
      }
    }
    endResetModel();
  }

  // The grid row of a record number; -1 when it is not listed.
  int rowOf(uint32_t recno) const {
    for (size_t i = 0; i < recnos_.size(); ++i)
      if (recno != 0 && recnos_[i] == recno) return static_cast<int>(i);
    return -1;
  }

  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(columns_.size()); }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return QString::fromStdString(columns_[static_cast<size_t>(section)].heading);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return editable_ ? f | Qt::ItemIsEditable : f;
  }
  const xbase::FieldDef* fieldOf(int column) const {
    xbase::Cursor* c = child();
    return c ? c->schema().find(Binding::parse(columns_[static_cast<size_t>(column)].binding).name) : nullptr;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const xbase::FieldDef* f = fieldOf(index.column());
    if (!f) return {};
    // child() is not null here, because fieldOf() found a field through it.
    return cellText(rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())], *f,
                    child()->codePage());
  }
  // Takes a typed cell in three steps: the refusal check, whose reason is shown to the user, the
  // conversion to a field value, and the write. False at any of them leaves the copied row as it
  // was.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole || !index.isValid()) return false;
    xbase::Cursor* c = child();
    const xbase::FieldDef* f = fieldOf(index.column());
    if (!c || !f) return false;
    const std::string& heading = columns_[static_cast<size_t>(index.column())].heading;
    // A column without a heading is named by its field in the message.
    if (const std::string why = cellRefusal(value.toString(), *f, c->codePage(), heading.empty() ? f->name : heading);
        !why.empty()) {
      showTransient(QString::fromStdString(why));
      return false;
    }
    std::optional<xbase::Value> typed = cellValue(value.toString(), *f, c->codePage());
    if (!typed) return false;
    const xbase::Value& v = *typed;
    try {
      // The cursor may stand on another record, so it is moved to the edited row's before the
      // write.
      c->gotoRecord(recnos_[static_cast<size_t>(index.row())]);
      if (f->type == xbase::FieldType::Character || f->type == xbase::FieldType::Memo) c->replaceText(f->name, v.text);
      else c->replace(f->name, v);
      // Read back from the table, so the cell shows what the field now holds, not what was typed.
      // A raised error skips this.
      rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())] = c->get(f->name);
    } catch (const xbase::XbaseError& e) {
      messageBox(nullptr, engineErrorText(e), QStringLiteral(" "), MessageIcon::Exclamation);
      return false;
    }
    emit dataChanged(index, index);
    return true;
  }

  std::vector<uint32_t> recnos_;
  std::vector<std::vector<xbase::Value>> rows_;
  DataSource source_;
  std::string childAlias_, keyField_, keyTag_;
  std::function<std::optional<xbase::Value>()> parentKey_;
  std::vector<GridColumn> columns_;
  bool editable_ = false;
};

RoadDet::RoadDet(DataSource source, std::string childAlias, std::string keyField, std::string keyTag,
                 std::function<std::optional<xbase::Value>()> parentKey, std::vector<GridColumn> columns,
                 QWidget* parent)
    : QTableView(parent), source_(source), childAlias_(childAlias) {
  setObjectName(QStringLiteral("Roaddet1"));
  // Collected first because `columns` is moved into the model, and they can be applied only once
  // setModel() has given the view its columns.
  std::vector<int> widths;
  for (const auto& c : columns) widths.push_back(c.width);
  model_ = new Model(source, std::move(childAlias), std::move(keyField), std::move(keyTag), std::move(parentKey),
                     std::move(columns), this);
  setModel(model_);
  horizontalHeader()->setSectionsMovable(true);
  verticalHeader()->setVisible(false);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) setColumnWidth(static_cast<int>(i), widths[i]);
}

void RoadDet::refreshRows() {
  // Read before reload(), whose model reset clears the view's current index.
  int col = currentIndex().isValid() ? currentIndex().column() : 0;
  model_->reload();
  xbase::Cursor* c = model_->child();
  const int row = c && !c->eof() ? model_->rowOf(c->recno()) : -1;
  // reload() has placed the cursor, and the grid follows it to the same row, or to row 0 if that
  // record is not listed. Making a cell current runs currentChanged(), which moves the cursor to
  // that row's record.
  if (model_->rowCount() > 0) setCurrentIndex(model_->index(std::max(row, 0), col));
}

int RoadDet::rowCountShown() const { return model_->rowCount(); }

uint32_t RoadDet::rowRecno(int row) const {
  // Zero for a row outside the grid, the same mark for no record that rowOf() uses.
  return row >= 0 && row < model_->rowCount() ? model_->recnos_[static_cast<size_t>(row)] : 0;
}

std::string RoadDet::activeBinding() const {
  QModelIndex i = currentIndex();
  // With no current cell the answer is 15 blanks, not an empty string, so callers cannot test it
  // with empty().
  if (!i.isValid()) return std::string(15, ' ');
  return model_->columns_[static_cast<size_t>(i.column())].binding;
}

// Columns and positions count from 1 here and from 0 in Qt. If the third column was dragged to the
// front, visualIndex(2) is 0 and the answer is 1.
int RoadDet::columnOrder(int column) const { return horizontalHeader()->visualIndex(column - 1) + 1; }

void RoadDet::setColumnOrder(int column, int position) {
  QHeaderView* h = horizontalHeader();
  int from = h->visualIndex(column - 1);
  // setColumnOrder(3, 1) in an unmoved grid moves the section at 2 to 0. An unknown column or a
  // position outside the grid changes nothing.
  if (from >= 0 && position >= 1 && position <= h->count()) h->moveSection(from, position - 1);
}

int RoadDet::columnWidthOf(int column) const { return columnWidth(column - 1); }

void RoadDet::setColumnWidthOf(int column, int width) { setColumnWidth(column - 1, width); }

void RoadDet::setEditable(bool on) { model_->editable_ = on; }

QStringList RoadDet::menuBars() {
  return {QStringLiteral("Add a Row"), QStringLiteral("Remove this Row"), QStringLiteral("Duplicate this Row")};
}

void RoadDet::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  QStringList bars = menuBars();
  // Each entry carries its place in menuBars(), counted from 1, and gridpop receives that number:
  // 1 add, 2 remove, 3 duplicate. Reordering the texts would change what the numbers mean.
  for (int i = 0; i < bars.size(); ++i) menu.addAction(bars[i])->setData(i + 1);
  QAction* chosen = menu.exec(e->globalPos());
  // Null when the menu was dismissed without a choice.
  if (chosen && gridpop) gridpop(chosen->data().toInt());
}

void RoadDet::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid()) return;
  // Keeps the child table on the row the user is in, so code that works on the current record acts
  // on that row. Without a current cell the cursor stays where it is.
  if (xbase::Cursor* c = model_->child()) c->gotoRecord(model_->recnos_[static_cast<size_t>(current.row())]);
}

}  // namespace formbase
