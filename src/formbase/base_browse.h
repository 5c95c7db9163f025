// The base browse of the entry forms that keep the bar's own Browse: a read-only grid of the
// main table's records in its present order and filter, with chosen columns. Ctrl+W, Enter or
// a double click choose the current row (the table is left on that record); Esc chooses none
// (the table is left where it stood). With no records, a choice leaves the table at its end.
// The grid reads through a GridModel, so the table does not move until the browse closes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

#include "formbase/grid_model.h"

class QTableView;

namespace formbase {

// A read-only grid of whole rows over the model, one row chosen at a time: the look of every
// browse window.
void setUpBrowseGrid(QTableView* grid, QAbstractItemModel* model);

class BaseBrowse : public QDialog {
  Q_OBJECT
 public:
  BaseBrowse(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& caption, QWidget* parent);
  // True when a choice was made (Ctrl+W, Enter, double click); false for Esc.
  bool run();
  QTableView* grid() const { return grid_; }
  int rowCount() const { return model_->rowCount(); }
  GridModel* model() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  xbase::Cursor& table_;
  GridModel* model_;
  uint32_t startRec_ = 0;
  QTableView* grid_;
};

}  // namespace formbase
