// The browse dialogs' window (see browse_window.h).
#include "formbase/browse_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "formbase/base_browse.h"
#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "formbase/status_line.h"
#include "xbase/cursor.h"

namespace formbase {
namespace {

// Saving and restoring share this key: a layout named "roads" is stored under
// "browse_layouts/roads".
QString layoutKey(const std::string& name) { return QStringLiteral("browse_layouts/") + QString::fromStdString(name); }

}  // namespace

// Cells of a column with an entry pattern take only what fits it; a cell whose column refuses
// the typed value keeps its editor (and the focus) with the refusal shown. Ctrl+W and Esc typed
// in an editor reach the window before the editor takes Esc as "drop the typing": the window
// ends the cell edit as the key says and closes.
class CellRules : public QStyledItemDelegate {
 public:
  CellRules(std::vector<BrowseColumn> columns, BrowseWindow* window)
      : QStyledItemDelegate(window), columns_(std::move(columns)), window_(window) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
    const BrowseColumn* c = column(i);
    if (auto* line = qobject_cast<QLineEdit*>(w); line && c && !c->mask.empty())
      line->setValidator(maskValidator(c->mask, line));
    // The event filter receives only the editor, not its cell, so the column number travels with
    // the widget. Editors of unknown columns go unmarked and skip the refusal test; a window over
    // foreign rows has no columns, so its null model() is not reached there.
    if (w && c) w->setProperty("cellColumn", i.column());
    return w;
  }

 protected:
  // Closing keys are handled before the refusal test, so a refused value cannot hold the window
  // open. For other leaving events, returning true swallows the event, and the base delegate
  // neither stores the value nor closes the editor.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const bool ctrlW = k->key() == Qt::Key_W && (k->modifiers() & Qt::ControlModifier);
      if (ctrlW || k->key() == Qt::Key_Escape) {
        window_->finish(ctrlW ? ClosingKey::CtrlW : ClosingKey::Esc);
        return true;
      }
    }
    auto* line = qobject_cast<QLineEdit*>(o);
    if (line && line->property("cellColumn").isValid() && leaves(e)) {
      std::string refusal = window_->model()->cellRefusal(line->property("cellColumn").toInt(), line->text());
      if (!refusal.empty()) {
        showTransient(QString::fromStdString(refusal));
        // Focus is still changing hands while this event is delivered, so it is taken back on the
        // next pass of the event loop. Passing `line` as context cancels the call if the editor is
        // destroyed first.
        if (e->type() == QEvent::FocusOut) QTimer::singleShot(0, line, [line] { line->setFocus(); });
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(o, e);
  }

 private:
  // Loss of focus and these keys count as leaving the cell; other typing does not trigger the
  // refusal test.
  static bool leaves(QEvent* e) {
    if (e->type() == QEvent::FocusOut) return true;
    if (e->type() != QEvent::KeyPress) return false;
    int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab ||
           k == Qt::Key_Up || k == Qt::Key_Down;
  }
  // Null for an invalid index or one past the column list, so callers must test the result.
  const BrowseColumn* column(const QModelIndex& i) const {
    return i.isValid() && size_t(i.column()) < columns_.size() ? &columns_[size_t(i.column())] : nullptr;
  }
  std::vector<BrowseColumn> columns_;
  BrowseWindow* window_;
};

std::vector<BrowseColumn> everyField(const xbase::Cursor& table) {
  std::vector<BrowseColumn> out;
  for (const auto& f : table.schema().fields()) out.push_back({f.name, f.name});
  return out;
}

// The model takes a copy of the columns in the initializer list, before the body moves the
// original on to the cell delegate.
BrowseWindow::BrowseWindow(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& title,
                           std::string layoutName, QWidget* parent)
    : QWidget(parent, Qt::Window),
      table_(&table),
      model_(new GridModel(table, columns, this)),
      grid_(new QTableView(this)),
      layoutName_(std::move(layoutName)) {
  setUp(model_, std::move(columns), title);
  uint32_t start = table_->eof() ? 0 : table_->recno();
  // Opens on the cursor's own record when the grid has it. A negative row from rowOf() is raised
  // to 0, the first row; with no rows, nothing becomes current.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(std::max(0, model_->rowOf(start)), 0));
}

// Null `table_` and `model_` mark a window over foreign rows: F1, adding, deleting and moving the
// cursor all test for them and do nothing.
BrowseWindow::BrowseWindow(QAbstractItemModel* rows, const QString& title, std::string layoutName, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(nullptr), model_(nullptr), grid_(new QTableView(this)),
      layoutName_(std::move(layoutName)) {
  rows->setParent(this);
  setUp(rows, {}, title);
  if (rows->rowCount() > 0) grid_->setCurrentIndex(rows->index(0, 0));
}

void BrowseWindow::setUp(QAbstractItemModel* rows, std::vector<BrowseColumn> columns, const QString& title) {
  setObjectName(QStringLiteral("BrowseWindow"));
  // The window frees itself on closing, so holders need a QPointer or the closedWith signal, not a
  // plain pointer kept past the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  setUpBrowseGrid(grid_, rows);
  // The view does not own its delegate; the delegate's parent, this window, deletes it.
  grid_->setItemDelegate(new CellRules(std::move(columns), this));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(grid_);
  addStatusLine(this);
  resize(900, 480);
  // Comes after the grid has its model, because the saved state applies to the header's columns.
  restoreLayout();
  // A shortcut of this window: it exists exactly while the window does.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    if (!f1_ || !table_) return;
    // Browsing the grid does not move the cursor by itself, so it is brought to the current row
    // before the program reads it.
    moveToCurrent();
    f1_(*table_);
  });
}

BrowseWindow::~BrowseWindow() = default;

// Both halves are needed: the model decides whether cells may change, the triggers whether the
// grid opens an editor.
void BrowseWindow::setEditable(bool editable) {
  if (model_) model_->setEditable(editable);
  grid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

void BrowseWindow::allowAdding(bool on) {
  allow(adding_, on, QStringLiteral("Append New Record"), QKeySequence(Qt::CTRL | Qt::Key_N), &BrowseWindow::addRecord);
}

void BrowseWindow::allowDeleting(bool on) {
  allow(deleting_, on, QStringLiteral("Delete Record"), QKeySequence(Qt::CTRL | Qt::Key_T), &BrowseWindow::deleteRecord);
}

void BrowseWindow::allow(QAction*& action, bool on, const QString& text, QKeySequence keys,
                         void (BrowseWindow::*step)()) {
  // A request that matches the present state does nothing. Allowing twice would otherwise add a
  // second action with the same shortcut and make the key ambiguous.
  if (!model_ || on == (action != nullptr)) return;
  if (!on) {
    delete action;
    action = nullptr;
  } else {
    action = new QAction(text, this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, step);
    addAction(action);
    // The context menu policy set below lists the grid's own actions, so adding the action to the
    // window alone would leave the menu without it.
    grid_->addAction(action);
  }
  grid_->setContextMenuPolicy(adding_ || deleting_ ? Qt::ActionsContextMenu : Qt::DefaultContextMenu);
}

void BrowseWindow::addRecord() {
  // Typing in progress is stored before the rows change under the editor.
  endCellEdit(true);
  int row = model_->appendRecord();
  if (row >= 0) {
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->scrollTo(grid_->currentIndex());
  } else if (row == GridModel::kHidden) {
    showTransient(QStringLiteral("The new record does not pass the filter in force"));
  }
}

void BrowseWindow::deleteRecord() {
  QModelIndex at = grid_->currentIndex();
  if (!at.isValid()) return;
  endCellEdit(true);
  if (!model_->deleteRow(at.row())) return;
  int rows = model_->rowCount();
  // Only the old row and column numbers are used after the deletion. Removing row 4 of rows 0 to 4
  // leaves four, and min(4, 3) selects row 3; removing row 1 selects row 1 again, now the
  // following record.
  if (rows > 0) grid_->setCurrentIndex(model_->index(std::min(at.row(), rows - 1), at.column()));
}

ClosingKey BrowseWindow::runUntilClosed() {
  // The window deletes itself on closing: the key is taken from the signal.
  ClosingKey key = ClosingKey::None;
  QEventLoop loop;
  // Connected before the window is shown, with the loop as context: the lambda refers to locals,
  // and the connection ends when the loop does.
  connect(this, &BrowseWindow::closedWith, &loop, [&](ClosingKey k) {
    key = k;
    loop.quit();
  });
  show();
  grid_->setFocus();
  loop.exec();
  return key;
}

// The value is committed before the editor closes, since closing alone discards the typing.
// Without an open editor on the current cell nothing happens.
void BrowseWindow::endCellEdit(bool keep) {
  QWidget* editor = grid_->indexWidget(grid_->currentIndex());
  if (!editor) return;
  QAbstractItemDelegate* cells = grid_->itemDelegate();
  if (keep) emit cells->commitData(editor);
  emit cells->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void BrowseWindow::moveToCurrent() {
  if (!model_ || !table_) return;
  QModelIndex i = grid_->currentIndex();
  // Record number 0 stands for no record, and the cursor then stays where it was.
  uint32_t recno = i.isValid() ? model_->recnoAt(i.row()) : 0;
  if (recno) table_->gotoRecord(recno);
}

// Serves the closing keys when no cell editor has focus; inside an editor CellRules catches them
// first.
void BrowseWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_W && (e->modifiers() & Qt::ControlModifier)) {
    finish(ClosingKey::CtrlW);
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    finish(ClosingKey::Esc);
    return;
  }
  QWidget::keyPressEvent(e);
}

void BrowseWindow::closeEvent(QCloseEvent* e) {
  // close() called from finish() also arrives here; the flag keeps the signal and the layout save
  // from happening twice.
  if (!finished_) {  // the window's own close control leaves it on the current call, as Ctrl+W
    finished_ = true;
    closingKey_ = ClosingKey::CtrlW;
    endCellEdit(true);
    moveToCurrent();
    keepLayout();
    emit closedWith(closingKey_);
  }
  QWidget::closeEvent(e);
}

// The cell is ended first, while its row is still current, and the cursor is moved only for
// Ctrl+W. The signal precedes close(), so listeners run with the key set and the window still
// there.
void BrowseWindow::finish(ClosingKey key) {
  if (finished_) return;
  finished_ = true;
  closingKey_ = key;
  endCellEdit(key == ClosingKey::CtrlW);
  if (key == ClosingKey::CtrlW) moveToCurrent();
  keepLayout();
  emit closedWith(key);
  close();
}

void BrowseWindow::keepLayout() const {
  if (layoutName_.empty()) return;
  QSettings().setValue(layoutKey(layoutName_), grid_->horizontalHeader()->saveState());
}

void BrowseWindow::restoreLayout() {
  if (layoutName_.empty()) return;
  QByteArray state = QSettings().value(layoutKey(layoutName_)).toByteArray();
  // With nothing saved under this name, the header keeps the widths and order it was set up with.
  if (!state.isEmpty()) grid_->horizontalHeader()->restoreState(state);
}

}  // namespace formbase
