// UI tests of the picker windows: the registry the program's forms reach their lookups through,
// a script that answers each picker or calendar window as it shows (from inside its modal loop),
// and the mouse and key steps the tests take.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "formbase/core/registry.h"
#include "support/recording_io.h"

class QDialog;
class QTableView;
class QWidget;

namespace lkui {

// Files in `r` what the program's pop-up keys reach: every subsystem's pickers, dispatchers,
// record forms and programs, and the lookup runner over the picker windows.
void addFormLookups(formbase::Registry& r);
formbase::Registry formLookups();  // a registry of just those

using WindowAction = std::function<void(QDialog*)>;

// Watches for picker and calendar windows; each new one is recorded and gets the next action,
// or Esc when none is left.
class WindowScript : public QObject {
 public:
  WindowScript();
  std::vector<std::string> shown;  // the windows' object names (the picker's name)
  std::vector<std::string> headings;
  std::deque<WindowAction> actions;
  // Windows still open a while after their action; the script then closes them with Esc.
  std::vector<std::string> stayedOpen;
  static constexpr int kStayTicks = 30;  // of 10 ms

 private:
  void look();
  QTimer timer_;
};

// The list row whose first column reads `text`, double-clicked.
WindowAction doubleClickRow(const QString& text);
WindowAction doubleClickEmpty();  // on the list's empty area
WindowAction pressButton(const QString& caption, WindowAction then);
WindowAction escape();
WindowAction closeBox();

int rowOf(QTableView* list, const QString& text);  // the first column's text, or its first part; -1: none
QStringList column(QTableView* list, int column);  // the list's texts of a column, top to bottom
QStringList headers(QTableView* list);

void pump(int ms = 30);
void press(QWidget* box, int key);
// A right click as the window system delivers it: the press, then the context-menu event.
void rightClick(QWidget* box);

}  // namespace lkui
