// The main window: the menu bar, a toolbar, and the forms as sub-windows of its workspace.
// `getmain` dresses it: with the marker `nopic` in the current folder it bears the maker's
// name "Kembreys, Inc." and no picture; otherwise "KBR.bmp" from the system's temporary folder,
// when there, fills the workspace from its top-left corner at the screen's size.
#pragma once
#include <QMainWindow>
#include <QString>

class QMdiArea;
class QMdiSubWindow;

namespace shell {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();
  void dress();
  bool showsPicture() const { return picture_; }

  QMdiArea* workspace() const { return mdi_; }
  // Puts a form into a sub-window of its own and shows it; the sub-window goes when the form
  // closes.
  QMdiSubWindow* addForm(QWidget* form);
  // The form of the active sub-window, or null.
  QWidget* activeForm() const;
  // Window > "Arrange All": every window side by side within the workspace.
  void arrangeAll();

 signals:
  // The window's close box: the application decides (as File > "Exit").
  void closeRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void keepInside(QMdiSubWindow* sub);

  QMdiArea* mdi_;
  bool picture_ = false;
  bool closing_ = false;
  friend class Application;
};

}  // namespace shell
