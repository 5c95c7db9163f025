// The log browses' window (see log_browse_window.h).
#include "calllog/browse/log_browse_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSettings>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "formbase/base_browse.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

// Runs a grid over a table model in a window of its own and reports which key closed it. Both
// constructors go through setUp, which attaches the model, the cell delegate, the saved column
// layout and F1. Closing keys come from keyPressEvent, or from the delegate while a cell editor
// has the focus, and end in finish; the window's close control enters at closeEvent instead. Both
// paths share `finished_`, so the cell edit, the layout and the closedWith signal are dealt with
// once.
QString layoutKey(const std::string& name) { return QStringLiteral("browse_layouts/") + QString::fromStdString(name); }

}  // namespace

std::vector<formbase::BrowseColumn> everyField(const xbase::Cursor& table) {
  std::vector<formbase::BrowseColumn> out;
  for (const auto& f : table.schema().fields()) out.push_back({f.name, f.name});
  return out;
}

// Ctrl+W and Esc typed in a cell's editor reach the window before the editor takes Esc as
// "drop the typing": the window ends the cell edit as the key says and closes.
class CellClosingKeys : public QStyledItemDelegate {
 public:
  explicit CellClosingKeys(LogBrowseWindow* window) : QStyledItemDelegate(window), window_(window) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      bool ctrlW = k->key() == Qt::Key_W && (k->modifiers() & Qt::ControlModifier);
      if (ctrlW || k->key() == Qt::Key_Escape) {
        window_->finish(ctrlW ? ClosingKey::CtrlW : ClosingKey::Esc);
        // True consumes the key: finish has already closed the editor, so the base delegate must
        // not act on it as well.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(o, e);
  }

 private:
  LogBrowseWindow* window_;
};

LogBrowseWindow::LogBrowseWindow(xbase::Cursor& log, std::vector<formbase::BrowseColumn> columns,
                                 const QString& title, std::string layoutName, QWidget* parent)
    : QWidget(parent, Qt::Window),
      log_(&log),
      model_(new formbase::GridModel(log, std::move(columns), this)),
      grid_(new QTableView(this)),
      layoutName_(std::move(layoutName)) {
  setUp(model_, title);
  // The cursor's record is the starting row. At end of file 0 stands in for it, and a negative row
  // from rowOf is raised to 0, so -1 selects the first row.
  uint32_t start = log_->eof() ? 0 : log_->recno();
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(std::max(0, model_->rowOf(start)), 0));
}

LogBrowseWindow::LogBrowseWindow(QAbstractItemModel* rows, const QString& title, std::string layoutName,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), log_(nullptr), model_(nullptr), grid_(new QTableView(this)),
      layoutName_(std::move(layoutName)) {
  // The window becomes the model's owner and destroys it with itself. With `log_` and `model_`
  // null, moveToCurrent and the F1 handler return at once.
  rows->setParent(this);
  setUp(rows, title);
  if (rows->rowCount() > 0) grid_->setCurrentIndex(rows->index(0, 0));
}

void LogBrowseWindow::setUp(QAbstractItemModel* rows, const QString& title) {
  setObjectName(QStringLiteral("LogBrowseWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  formbase::setUpBrowseGrid(grid_, rows);
  grid_->setItemDelegate(new CellClosingKeys(this));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(grid_);
  resize(900, 480);
  // Header state applies to existing columns, so it is restored only after the grid has been given
  // its model.
  restoreLayout();
  // A shortcut of this window: it exists exactly while the window does.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    // `f1_` is read at each key press, so setF1 may be called after construction or replace an
    // earlier program.
    if (!f1_ || !log_) return;
    moveToCurrent();
    f1_(*log_);
  });
}

LogBrowseWindow::~LogBrowseWindow() = default;

void LogBrowseWindow::setEditable(bool editable) {
  if (model_) model_->setEditable(editable);
  grid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

ClosingKey LogBrowseWindow::runUntilClosed() {
  // The window deletes itself on closing: the key is taken from the signal.
  ClosingKey key = ClosingKey::None;
  QEventLoop loop;
  // With `loop` as context object the connection ends when the loop is destroyed, so the captured
  // locals cannot be reached after this method returns.
  connect(this, &LogBrowseWindow::closedWith, &loop, [&](ClosingKey k) {
    key = k;
    loop.quit();
  });
  show();
  grid_->setFocus();
  loop.exec();
  return key;
}

void LogBrowseWindow::endCellEdit(bool keep) {
  // The result is null when the current cell has no open editor, and there is then nothing to keep
  // or drop.
  QWidget* editor = grid_->indexWidget(grid_->currentIndex());
  if (!editor) return;
  QAbstractItemDelegate* cells = grid_->itemDelegate();
  // The commit must precede closeEditor, which releases the editor holding the typed text.
  if (keep) emit cells->commitData(editor);
  emit cells->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void LogBrowseWindow::moveToCurrent() {
  if (!model_ || !log_) return;
  QModelIndex i = grid_->currentIndex();
  // Record number 0 stands for no usable row; the cursor then stays where it is.
  uint32_t recno = i.isValid() ? model_->recnoAt(i.row()) : 0;
  if (recno) log_->gotoRecord(recno);
}

void LogBrowseWindow::keyPressEvent(QKeyEvent* e) {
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

void LogBrowseWindow::closeEvent(QCloseEvent* e) {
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

void LogBrowseWindow::finish(ClosingKey key) {
  if (finished_) return;
  // Set before close(), which calls closeEvent: that finds the flag true and skips its own ending,
  // so an Esc is not turned into a CtrlW.
  finished_ = true;
  closingKey_ = key;
  endCellEdit(key == ClosingKey::CtrlW);
  if (key == ClosingKey::CtrlW) moveToCurrent();
  keepLayout();
  // Emitted before close(), since closing schedules this window for deletion.
  emit closedWith(key);
  close();
}

void LogBrowseWindow::keepLayout() const {
  if (layoutName_.empty()) return;
  QSettings().setValue(layoutKey(layoutName_), grid_->horizontalHeader()->saveState());
}

void LogBrowseWindow::restoreLayout() {
  if (layoutName_.empty()) return;
  QByteArray state = QSettings().value(layoutKey(layoutName_)).toByteArray();
  // Without a saved state, as on first use, the grid keeps the column layout setUp gave it.
  if (!state.isEmpty()) grid_->horizontalHeader()->restoreState(state);
}

}  // namespace calllog
