// The rows of `viewhvt` as a grid model: each work-sheet header once for each of its lines (once,
// with blank line columns, when it has none), the columns of workOrderSheetColumns(). Cells are
// read from the tables as the view asks for them; a change goes straight into the header's or the
// line's record (the tables are open unbuffered), so a header shown on several rows changes on
// all of them. The notes previews, and the line columns of a header without lines, stay as they are.
#pragma once
#include <memory>

#include <QAbstractTableModel>

#include "calllog/worksheet_views.h"

namespace calllog {

class WorkOrderSheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit WorkOrderSheetModel(std::unique_ptr<WorkOrderSheets> sheets, QObject* parent = nullptr);
  ~WorkOrderSheetModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  // The cursor of the cell's table, on the cell's record; null for a header without lines.
  xbase::Cursor* recordOf(const QModelIndex& index) const;

  std::unique_ptr<WorkOrderSheets> sheets_;
};

// The first `chars` characters of a memo, as the notes previews show them.
QString memoPreview(const xbase::Cursor& record, const std::string& field, int chars);

}  // namespace calllog
