// The window of a list picker: the heading, the list and the "Sort by:" buttons over one
// PickerSession. The list is a grid over the session's own cursor, read as it is shown, so a
// million-call log opens at once. The keyboard starts in the list on the current row (arrows,
// page keys, Home and End move in it; Tab and the buttons' access keys reach the buttons). A
// double click or Enter on a row makes that row the cursor's record and ends with Picked (the
// caller writes back); on an empty list it does nothing and the window stays. A re-order button
// sorts in place and goes back to the first row; a twin button ends with the twin's name. Esc
// and the close box end with Cancelled. An add button runs the session's add (its record form
// opens over this window) and ends with Added; a right click on the list (the edit click) opens
// the record form on the row and the picker stays open. A picker whose filter follows the
// caller's record sets it again each time it becomes active. Each column is as wide as its
// heading and its widest value in view.
#pragma once
#include <vector>

#include <QDialog>

#include "lookups/lookup_context.h"

class QLabel;
class QPushButton;
class QTableView;

namespace formbase {
class GridModel;
}

namespace lookups {

class PickerSession;

class PickerWindow : public QDialog {
  Q_OBJECT
 public:
  PickerWindow(PickerSession& session, QWidget* parent = nullptr);

  // Shows the window modally, centred on the screen, and says how it ended.
  PickerResult run();

  QTableView* list() const { return list_; }
  formbase::GridModel* model() const { return model_; }
  QLabel* heading() const { return heading_; }
  const std::vector<QPushButton*>& sortButtons() const { return buttons_; }
  QPushButton* addButton() const { return add_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void choose();
  void sortBy(size_t button);
  void filterBy(size_t button);
  void addRecord();
  void editRow(const QPoint& at);
  void showFromTop();
  void showCurrentRow();
  int fitColumns();  // the columns' widths; answers their sum
  void fitWidth();   // the window as wide as its columns, within the screen
  int maxWidth() const;
  static constexpr int kHeight = 440;

  PickerSession& session_;
  QLabel* heading_ = nullptr;
  formbase::GridModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  std::vector<QPushButton*> buttons_;
  QPushButton* add_ = nullptr;
  PickerResult result_;
};

}  // namespace lookups
