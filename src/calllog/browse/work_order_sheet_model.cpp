// The rows of `viewhvt` (see work_order_sheet_model.h).
#include "calllog/browse/work_order_sheet_model.h"

#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace calllog {

// The memo becomes a QString before the cut, so `chars` counts characters of the string and not
// bytes, and a letter of two UTF-8 bytes is not halved. A shorter memo comes back whole.
QString memoPreview(const xbase::Cursor& record, const std::string& field, int chars) {
  return QString::fromStdString(xbase::toUtf8(record.memo(field))).left(chars);
}

WorkOrderSheetModel::WorkOrderSheetModel(std::unique_ptr<WorkOrderSheets> sheets, QObject* parent)
    : QAbstractTableModel(parent), sheets_(std::move(sheets)) {}

WorkOrderSheetModel::~WorkOrderSheetModel() = default;

int WorkOrderSheetModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children, hence zero here and in
  // columnCount.
  return parent.isValid() ? 0 : int(sheets_->rows.size());
}

int WorkOrderSheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(workOrderSheetColumns().size());
}

QVariant WorkOrderSheetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  return QString::fromLatin1(workOrderSheetColumns()[size_t(section)].heading);
}

// The column decides the table: a header column reads record `head` of the header table, any other
// reads `line` of the detail table. The cursors are shared by all cells, so the returned pointer
// is on the right record just until the next call moves it. Record number 0 stands for no line and
// yields null before any move is tried.
xbase::Cursor* WorkOrderSheetModel::recordOf(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return nullptr;
  const WorkOrderSheets::Row& r = sheets_->rows[size_t(index.row())];
  bool header = workOrderSheetColumns()[size_t(index.column())].header;
  uint32_t recno = header ? r.head : r.line;
  xbase::Cursor* c = header ? sheets_->head.get() : sheets_->det.get();
  return recno && c->gotoRecord(recno) ? c : nullptr;
}

QVariant WorkOrderSheetModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  try {
    xbase::Cursor* c = recordOf(index);
    if (!c) return QString();
    const WorksheetColumn& col = workOrderSheetColumns()[size_t(index.column())];
    // Previews leave before the schema lookup, because they show memo text cut to length and not a
    // formatted field value.
    if (col.preview > 0) return memoPreview(*c, col.field, col.preview);
    const xbase::FieldDef* f = c->schema().find(col.field);
    return f ? formbase::cellText(c->get(f->name), *f, c->codePage()) : QString();
  } catch (const xbase::XbaseError&) {
    return QString();  // a record another workstation damaged shows blank
  }
}

// A cell is editable when it is no preview, its record can be reached and its table has the field.
// setData relies on exactly these conditions.
Qt::ItemFlags WorkOrderSheetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid() || workOrderSheetColumns()[size_t(index.column())].preview > 0) return f;
  xbase::Cursor* c = recordOf(index);
  if (c && c->schema().find(workOrderSheetColumns()[size_t(index.column())].field)) f |= Qt::ItemIsEditable;
  return f;
}

bool WorkOrderSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The flag test also proves that the record and the field exist, which is why the pointers below
  // are used without a null check.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  xbase::Cursor* c = recordOf(index);
  const xbase::FieldDef* f = c->schema().find(workOrderSheetColumns()[size_t(index.column())].field);
  // Refusal comes first because it carries a reason to show the user; a value that still cannot be
  // converted afterwards is dropped silently.
  const std::string why =
      formbase::cellRefusal(value.toString(), *f, c->codePage(), workOrderSheetColumns()[size_t(index.column())].heading);
  if (!why.empty()) {
    formbase::showTransient(QString::fromStdString(why));
    return false;
  }
  std::optional<xbase::Value> v = formbase::cellValue(value.toString(), *f, c->codePage());
  if (!v) return false;
  try {
    // Unbuffered: the replace is written at once under the record's lock.
    if (f->type == xbase::FieldType::Character) c->replaceText(f->name, v->text);
    else c->replace(f->name, *v);
  } catch (const xbase::XbaseError& e) {
    formbase::messageBox(nullptr, formbase::engineErrorText(e), QStringLiteral(" "),
                         formbase::MessageIcon::Exclamation);
    return false;
  }
  // A header shows on every row of its lines.
  emit dataChanged(this->index(0, index.column()), this->index(rowCount() - 1, index.column()));
  return true;
}

}  // namespace calllog
