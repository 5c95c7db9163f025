// The browse window of the log browses: the log cursor's records in its present order and
// filter as a grid that reads rows as they are shown, with chosen columns. Ctrl+W closes it
// choosing the current call (the cursor is left on it), Esc closes it choosing none; the closing
// key stays readable. Either key also ends a cell being typed in: Ctrl+W keeps what was typed,
// Esc drops it. F1 runs the window's help program on the current call, and only while the
// window is shown. The column layout is kept under the window's layout name for the user.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "formbase/grid_model.h"

class QTableView;

namespace calllog {

enum class ClosingKey { None, CtrlW, Esc };

class LogBrowseWindow : public QWidget {
  Q_OBJECT
 public:
  LogBrowseWindow(xbase::Cursor& log, std::vector<formbase::BrowseColumn> columns, const QString& title,
                  std::string layoutName, QWidget* parent = nullptr);
  // A window over rows that are not one cursor's (a header shown once for each of its lines):
  // the window takes the model; no cursor is moved, and model() is null.
  LogBrowseWindow(QAbstractItemModel* rows, const QString& title, std::string layoutName, QWidget* parent = nullptr);
  ~LogBrowseWindow() override;

  // F1 while the window is shown; the cursor is on the current call when it runs.
  void setF1(std::function<void(xbase::Cursor&)> program) { f1_ = std::move(program); }

  // Cells change in place, into the cursor's buffer (read-only columns stay so).
  void setEditable(bool editable);

  // Shows the window and waits until it closes; the closing key.
  ClosingKey runUntilClosed();

  QTableView* grid() const { return grid_; }
  formbase::GridModel* model() const { return model_; }
  ClosingKey closingKey() const { return closingKey_; }

 signals:
  void closedWith(calllog::ClosingKey key);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  friend class CellClosingKeys;
  void setUp(QAbstractItemModel* rows, const QString& title);
  void finish(ClosingKey key);
  void endCellEdit(bool keep);
  void moveToCurrent();
  void keepLayout() const;
  void restoreLayout();

  xbase::Cursor* log_;
  formbase::GridModel* model_;
  QTableView* grid_;
  std::string layoutName_;
  std::function<void(xbase::Cursor&)> f1_;
  ClosingKey closingKey_ = ClosingKey::None;
  bool finished_ = false;
};

// Every field of the table, headed by its own name.
std::vector<formbase::BrowseColumn> everyField(const xbase::Cursor& table);

}  // namespace calllog
