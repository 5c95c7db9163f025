// `roaddet`: a grid of the child rows of the current parent record (the history rows of a road
// section: `rdhist` rows whose `recnum` equals the road's), with columns bound to fields of the
// child table, display positions and widths the user may change, and a shortcut menu of three
// bars that calls the form's `gridpop` with 1 (add a row), 2 (remove the row) or 3 (duplicate
// the row). The current grid row is the child table's current record; edits in the grid go into
// the child table's buffer.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QTableView>

#include "formbase/core/binding.h"
#include "xbase/value.h"

namespace formbase {

struct GridColumn {
  std::string binding;  // "rdhist.date"
  std::string heading;  // "Date"
  int width = 0;        // pixels; 0: the view's default
};

class RoadDet : public QTableView {
  Q_OBJECT
 public:
  // `childAlias`: the child table in `source`; `keyField`: its field that holds the parent's
  // key; `keyTag`: a tag of the child in force whose key is that field (seek), or empty (scan);
  // `parentKey`: the parent record's key value, or nullopt when no parent record is shown.
  RoadDet(DataSource source, std::string childAlias, std::string keyField, std::string keyTag,
          std::function<std::optional<xbase::Value>()> parentKey, std::vector<GridColumn> columns,
          QWidget* parent = nullptr);

  // Reads the child rows of the parent's present key again.
  void refreshRows();
  int rowCountShown() const;
  uint32_t rowRecno(int row) const;
  // The binding of the column at the focused cell: with moved columns, the column whose display
  // position is the active one. 15 blanks when no cell is active.
  std::string activeBinding() const;

  // Display position (1-based) and width of Column n (1-based), as the form keeps them.
  int columnOrder(int column) const;
  void setColumnOrder(int column, int position);
  int columnWidthOf(int column) const;
  void setColumnWidthOf(int column, int width);

  void setEditable(bool on);
  // The form's handler of the shortcut menu's bars 1, 2 and 3.
  std::function<void(int bar)> gridpop;
  // Bar captions of the shortcut menu.
  static QStringList menuBars();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  class Model;
  Model* model_;
  DataSource source_;
  std::string childAlias_;
};

}  // namespace formbase
