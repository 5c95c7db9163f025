// The base browse of the entry forms (see base_browse.h).
#include "formbase/base_browse.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <unordered_map>

#include "formbase/bound_controls.h"
#include "formbase/entry_rules.h"
#include "xbase/cursor.h"

namespace formbase {

namespace {

// Rows read as the view asks for them, through a cache.
class RowsModel : public QAbstractTableModel {
 public:
  RowsModel(xbase::Cursor& table, const std::vector<uint32_t>& recnos, std::vector<BrowseColumn> columns,
            QObject* parent)
      : QAbstractTableModel(parent), table_(table), recnos_(recnos), columns_(std::move(columns)) {}
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(recnos_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(columns_.size()); }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
    return QString::fromStdString(columns_[static_cast<size_t>(section)].heading);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    auto it = cache_.find(index.row());
    if (it == cache_.end()) {
      QStringList row;
      if (table_.gotoRecord(recnos_[static_cast<size_t>(index.row())])) {
        for (const auto& col : columns_) {
          const xbase::FieldDef* f = table_.schema().find(col.field);
          row << (f ? cellText(table_.get(f->name), *f, table_.codePage()) : QString());
        }
      }
      if (cache_.size() > 2000) cache_.clear();
      it = cache_.emplace(index.row(), row).first;
    }
    return index.column() < it->second.size() ? it->second[index.column()] : QVariant();
  }

 private:
  xbase::Cursor& table_;
  const std::vector<uint32_t>& recnos_;
  std::vector<BrowseColumn> columns_;
  mutable std::unordered_map<int, QStringList> cache_;
};

}  // namespace

BaseBrowse::BaseBrowse(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& caption,
                       QWidget* parent)
    : QDialog(parent), table_(table), grid_(new QTableView(this)) {
  setObjectName(QStringLiteral("BaseBrowse"));
  setWindowTitle(caption);
  setModal(true);
  startRec_ = table_.eof() ? 0 : table_.recno();
  for (bool ok = table_.first(); ok && !table_.eof(); ok = table_.skip(1)) recnos_.push_back(table_.recno());
  grid_->setModel(new RowsModel(table_, recnos_, std::move(columns), this));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setVisible(false);
  auto* box = new QVBoxLayout(this);
  box->addWidget(grid_);
  resize(720, 420);
  int start = 0;
  for (size_t i = 0; i < recnos_.size(); ++i)
    if (recnos_[i] == startRec_) start = static_cast<int>(i);
  if (!recnos_.empty()) grid_->setCurrentIndex(grid_->model()->index(start, 0));
  connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
}

void BaseBrowse::keyPressEvent(QKeyEvent* e) {
  bool ctrlW = e->key() == Qt::Key_W && (e->modifiers() & Qt::ControlModifier);
  if (ctrlW || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);  // Esc rejects
}

bool BaseBrowse::run() {
  bool chosen = exec() == QDialog::Accepted;
  if (chosen) {
    int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    if (row >= 0 && row < rowCount()) {
      table_.gotoRecord(recnos_[static_cast<size_t>(row)]);
    } else {
      table_.last();
      if (!table_.eof()) table_.skip(1);  // no row chosen: the end of the table
    }
  } else if (startRec_ != 0) {
    table_.gotoRecord(startRec_);
  } else {
    table_.last();
    if (!table_.eof()) table_.skip(1);
  }
  return chosen;
}

}  // namespace formbase
