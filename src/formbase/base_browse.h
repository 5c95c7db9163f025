// The base browse of the entry forms that keep the bar's own Browse: a read-only grid of the
// main table's records in its present order and filter, with chosen columns. Ctrl+W, Enter or
// a double click choose the current row (the table is left on that record); Esc chooses none
// (the table is left where it stood). With no records, a choice leaves the table at its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QTableView;

namespace xbase {
class Cursor;
}

namespace formbase {

struct BrowseColumn {
  std::string field;    // field of the table
  std::string heading;  // column heading
};

class BaseBrowse : public QDialog {
  Q_OBJECT
 public:
  BaseBrowse(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& caption, QWidget* parent);
  // True when a choice was made (Ctrl+W, Enter, double click); false for Esc.
  bool run();
  QTableView* grid() const { return grid_; }
  int rowCount() const { return static_cast<int>(recnos_.size()); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  xbase::Cursor& table_;
  std::vector<uint32_t> recnos_;
  uint32_t startRec_ = 0;
  QTableView* grid_;
};

}  // namespace formbase
