// The application object `app_application`: it owns the main window and the instance lock,
// builds the menus `kbrfv9_main` and `kbrfv9_go` from the menu table, shows the toolbar and the
// Quick Start list, and carries out the framework's bars (Edit on the focused box, Go on the
// active form's record bar, Window, Favorites, the error log, the about box, Exit).
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "platform/widget_user_io.h"
#include "formbase/core/registry.h"
#include "shell/instance_lock.h"

class QMenu;
class QMdiSubWindow;

namespace shell {

class MainWindow;

class Application : public QObject {
  Q_OBJECT
 public:
  Application(MainWindow* window, InstanceLock lock);
  ~Application() override;
  // The application object of this process, or null.
  static Application* instance();

  // Installs the menus, the toolbar and the Quick Start list, and shows the main window.
  void show();

  MainWindow* mainWindow() const;
  formbase::Registry& actions() { return actions_; }
  app_core::UserIo& userIo() { return io_; }

  // Runs the action of a bar, or says "Feature not available."; a failure is reported in a
  // message box and recorded in the error log.
  void runAction(const std::string& id, const std::string& caption);
  // Puts a form into a sub-window of the main window; null form: nothing.
  QMdiSubWindow* openForm(QWidget* form);
  // Brings the open form of that object name to the front; false when none is open.
  bool raiseForm(const std::string& name);

  // The scan and repair program; by default "callward-scan" beside the executable.
  void setScanProgram(const QString& path) { scanProgram_ = path; }
  QString scanProgram() const;

  // Closes every form and ends the event loop (File > "Exit", the window's close box). False when
  // a form would not close.
  bool exit();

 signals:
  void finished();

 private:
  void registerFrameworkActions();
  void buildMainMenu();   // kbrfv9_main
  void buildGoMenu();     // kbrfv9_go
  void buildToolbar();
  void fillMenu(QMenu* menu, const std::vector<struct MenuBarItem>& bars);
  void refreshFavorites();
  void updateFileMenu();
  void updateEditMenu();
  void updateGoMenu();
  void updateWindowMenu(QMenu* menu);  // the open windows below the framework's bars
  void updateNavigation();             // the toolbar's Top .. Bottom: only with a form open
  void editAction(const std::string& id);
  void goAction(const std::string& id);
  void saveOrRevert(bool save);
  void addFavorite();
  void clearFavorites();
  void openQuickStart();
  void showErrorLog();
  void exportErrorLog();
  void purgeErrorLog();
  void showAbout();
  void startScan();
  void featureNotAvailable();

  QPointer<MainWindow> window_;
  InstanceLock lock_;
  formbase::Registry actions_;
  platform::WidgetUserIo io_;
  QString scanProgram_;
  QMenu* favoritesMenu_ = nullptr;
};

}  // namespace shell
