// The browse window of the browse dialogs: a table cursor's records in its present order and
// filter as a grid that reads rows as they are shown, with chosen columns. Ctrl+W closes it
// choosing the current record (the cursor is left on it), Esc closes it choosing none; the
// closing key stays readable. Either key also ends a cell being typed in: Ctrl+W keeps what was
// typed, Esc drops it. F1 runs the window's help program on the current record, and only while
// the window is shown. The column layout is kept under the window's layout name for the user.
// Editable cells take a column's entry pattern, and a cell whose value its column refuses is not
// left until the value is accepted. Where the window allows it, Ctrl+N adds a blank record and
// Ctrl+T deletes the current one (also on the grid's context menu); either is committed at once.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "formbase/grid_model.h"

class QAbstractItemModel;
class QAction;
class QKeySequence;
class QTableView;

namespace formbase {

enum class ClosingKey { None, CtrlW, Esc };

class BrowseWindow : public QWidget {
  Q_OBJECT
 public:
  BrowseWindow(xbase::Cursor& table, std::vector<BrowseColumn> columns, const QString& title,
               std::string layoutName, QWidget* parent = nullptr);
  // A window over rows that are not one cursor's (a header shown once for each of its lines):
  // the window takes the model; no cursor is moved, and model() is null.
  BrowseWindow(QAbstractItemModel* rows, const QString& title, std::string layoutName, QWidget* parent = nullptr);
  ~BrowseWindow() override;

  // F1 while the window is shown; the cursor is on the current record when it runs.
  void setF1(std::function<void(xbase::Cursor&)> program) { f1_ = std::move(program); }

  // Cells change in place, into the cursor's buffer (read-only columns stay so).
  void setEditable(bool editable);
  // Ctrl+N: a blank record, committed and made current. Ctrl+T: the current record deleted and
  // committed; its row goes. Off unless allowed; a window not over a cursor has neither.
  void allowAdding(bool on);
  void allowDeleting(bool on);

  // Shows the window and waits until it closes; the closing key.
  ClosingKey runUntilClosed();

  QTableView* grid() const { return grid_; }
  GridModel* model() const { return model_; }
  ClosingKey closingKey() const { return closingKey_; }

 signals:
  void closedWith(formbase::ClosingKey key);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class CellRules;
  void setUp(QAbstractItemModel* rows, std::vector<BrowseColumn> columns, const QString& title);
  void finish(ClosingKey key);
  void endCellEdit(bool keep);
  void moveToCurrent();
  void keepLayout() const;
  void restoreLayout();
  void addRecord();
  void deleteRecord();
  void allow(QAction*& action, bool on, const QString& text, QKeySequence keys, void (BrowseWindow::*step)());

  xbase::Cursor* table_;
  GridModel* model_;
  QTableView* grid_;
  std::string layoutName_;
  std::function<void(xbase::Cursor&)> f1_;
  QAction* adding_ = nullptr;
  QAction* deleting_ = nullptr;
  ClosingKey closingKey_ = ClosingKey::None;
  bool finished_ = false;
};

// Every field of the table, headed by its own name.
std::vector<BrowseColumn> everyField(const xbase::Cursor& table);

}  // namespace formbase
