// The base browse of the entry forms (see base_browse.h).
#include "formbase/base_browse.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "formbase/form_messages.h"
#include "formbase/status_line.h"
#include "xbase/cursor.h"

namespace formbase {

void setUpBrowseGrid(QTableView* grid, QAbstractItemModel* model) {
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setVisible(false);
  // One line a row, whatever a cell holds.
  grid->setWordWrap(false);
  // Fixed rows ignore their contents and cannot be dragged, so the default height set next holds
  // for each row.
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
}

BaseBrowse::BaseBrowse(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& caption,
                       QWidget* parent)
    : QDialog(parent), table_(table), model_(new GridModel(table, std::move(columns), this)), grid_(new QTableView(this)) {
  setObjectName(QStringLiteral("BaseBrowse"));
  setWindowTitle(caption);
  setModal(true);
  // 0 stands for a table at its end; run() uses it to put the table back there.
  startRec_ = table_.eof() ? 0 : table_.recno();
  setUpBrowseGrid(grid_, model_);
  auto* box = new QVBoxLayout(this);
  box->addWidget(grid_);
  addStatusLine(this);
  resize(720, 420);
  // A record the model does not show gives no usable row, so the browse then starts on the first
  // one.
  int start = std::max(0, model_->rowOf(startRec_));
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(start, 0));
  connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
}

void BaseBrowse::keyPressEvent(QKeyEvent* e) {
  bool ctrlW = e->key() == Qt::Key_W && (e->modifiers() & Qt::ControlModifier);
  // QDialog's own handling of Enter presses a default button, so the key is taken here before it
  // gets that far.
  if (ctrlW || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(e);  // Esc rejects
}

bool BaseBrowse::run() {
  // A model that could not be read is reported instead of shown; the table is not moved and the
  // caller sees the same false as for Esc.
  if (!model_->error().isEmpty()) {
    messageBox(this, model_->error(), QStringLiteral(" "), MessageIcon::Exclamation);
    return false;
  }
  bool chosen = exec() == QDialog::Accepted;
  if (chosen) {
    int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    // 0 means no record, either because the grid has no current row or because the model has none
    // for it.
    uint32_t recno = row >= 0 ? model_->recnoAt(row) : 0;
    if (recno) {
      table_.gotoRecord(recno);
    } else {
      table_.last();
      // last() stops on the final record, so one more skip reaches the end; an empty table is
      // there already.
      if (!table_.eof()) table_.skip(1);  // no row chosen: the end of the table
    }
  } else if (startRec_ != 0) {
    table_.gotoRecord(startRec_);
  } else {
    // The browse was opened with the table at its end, so Esc returns it there.
    table_.last();
    if (!table_.eof()) table_.skip(1);
  }
  return chosen;
}

}  // namespace formbase
