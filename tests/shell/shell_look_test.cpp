// What a new user sees of the shell: toolbar icons and the navigation off without a form, the
// Window menu's open windows, Quick Start's Open button and whole rows, the error log viewer's
// Copy and Close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

#include "support/qt/ui_helpers.h"
#include "shell/error_log.h"
#include "shell/app_errorlogviewer_window.h"
#include "shell/menu_table.h"
#include "shell/app_favoritepicker_window.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"

namespace {

// The tests start the application over a small settings file, run actions or press buttons as a
// user would, and then read the state of the real widgets. Most widgets are found by object name
// or by class below the main window, so those names are part of what is tested. The Quick Start
// test is the exception: it builds its own picker with a callback that records what was run. No
// table is created, only an empty data folder.
class ShellLook : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
    std::filesystem::create_directories("data");
    app_ = shownApplication();
  }
  void TearDown() override {
    app_.reset();
    ProgramFolder::TearDown();
  }
  QAction* toolbarAction(const char* id) const {
    // The result is null when no action has this name, so callers check it before use.
    return app_->mainWindow()->findChild<QAction*>(QString("toolbar.") + id);
  }
  std::unique_ptr<shell::Application> app_;
};

TEST_F(ShellLook, ToolbarHasIconsAndNavigationNeedsAForm) {
  for (const char* id : {shell::action::kQuickStart, shell::action::kClose}) {
    QAction* a = toolbarAction(id);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_FALSE(a->icon().isNull()) << id;
    EXPECT_TRUE(a->isEnabled()) << id;
  }
  for (QToolBar* bar : app_->mainWindow()->findChildren<QToolBar*>())
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  int navigation = 0;
  for (QAction* a : app_->mainWindow()->findChildren<QAction*>()) {
    const QString name = a->objectName();
    // The prefix picks out the navigation actions among all those below the main window.
    if (!name.startsWith("toolbar.go")) continue;
    ++navigation;
    EXPECT_FALSE(a->icon().isNull()) << name.toStdString();
    EXPECT_FALSE(a->isEnabled()) << name.toStdString() << ": only Quick Start is open";
  }
  // Without this count the loop would also pass if no navigation action were found at all.
  EXPECT_EQ(navigation, 4);
}

TEST_F(ShellLook, WindowMenuListsTheOpenWindows) {
  app_->runAction(shell::action::kErrorLogShow, "Display");
  QMenu* menu = app_->mainWindow()->findChild<QMenu*>("window");
  ASSERT_NE(menu, nullptr);
  // The menu fills its window list on this signal, so emitting it stands in for opening the menu.
  emit menu->aboutToShow();
  QStringList listed;
  QAction* quickStart = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == "openWindow") {
      listed << a->text();
      if (a->text().contains("Quick Start")) quickStart = a;
    }
  EXPECT_EQ(listed, (QStringList{"&1 Quick Start", "&2 Error Log"}));
  ASSERT_NE(quickStart, nullptr);
  // The error log was opened last, so Quick Start can only become the active form through this
  // entry.
  quickStart->trigger();
  EXPECT_EQ(app_->mainWindow()->activeForm()->windowTitle(), "Quick Start");
  emit menu->aboutToShow();  // filled afresh, not twice
  int again = 0;
  // Each comparison adds 0 or 1. A list appended to instead of rebuilt would give 4 here.
  for (QAction* a : menu->actions()) again += a->objectName() == "openWindow";
  EXPECT_EQ(again, 2);
}

TEST_F(ShellLook, QuickStartOpenRunsTheChosenRowAndShowsWholeRows) {
  std::vector<std::string> ran;
  shell::AppFavoritepickerWindow quick("favorites.txt",
                                       [&](const std::string& id, const std::string&) { ran.push_back(id); });
  quick.show();
  ASSERT_GT(quick.list()->count(), 2);
  // The second row is chosen so that a button which ran the first row regardless would fail.
  quick.list()->setCurrentRow(1);
  quick.openButton()->click();
  ASSERT_EQ(ran.size(), 1u);
  // The row keeps its action id under Qt::UserRole, apart from the text it displays.
  EXPECT_EQ(ran[0], quick.list()->item(1)->data(Qt::UserRole).toString().toStdString());
  // The list is a whole number of rows tall and as wide as its longest row.
  const int row = quick.list()->sizeHintForRow(0);
  // The frame is taken off at top and bottom first. With rows of 20 and a frame of 1, a height of
  // 202 leaves 200, which is ten whole rows.
  EXPECT_EQ((quick.list()->minimumHeight() - 2 * quick.list()->frameWidth()) % row, 0);
  EXPECT_GE(quick.list()->minimumWidth(), quick.list()->sizeHintForColumn(0));
}

TEST_F(ShellLook, ErrorLogViewerCopiesAndCloses) {
  // The entry is recorded before the viewer opens, so it belongs to the text the viewer has to
  // copy.
  shell::errorLog().record("Settings file", "line 2 is not a setting");
  app_->runAction(shell::action::kErrorLogShow, "Display");
  auto* viewer = app_->mainWindow()->findChild<shell::AppErrorlogviewerWindow*>();
  ASSERT_NE(viewer, nullptr);
  // The window has to be at least as wide as 80 letters in its own font.
  EXPECT_GE(viewer->width(), viewer->fontMetrics().horizontalAdvance(QString(80, 'x')));
  viewer->findChild<QPushButton*>("copy")->click();
  EXPECT_NE(QApplication::clipboard()->text().indexOf("line 2 is not a setting"), -1);
  viewer->findChild<QPushButton*>("close")->click();
  // The viewer may outlive the click until events have run, so the test pumps them until it is no
  // longer found below the main window.
  EXPECT_TRUE(uitest::pumpUntil([&] { return !app_->mainWindow()->findChild<shell::AppErrorlogviewerWindow*>(); }));
}

TEST_F(ShellLook, SystemVariablesShowsTheWebSiteAddress) {
  // The setting is placed in the run's context before the form opens, without going through the
  // settings file.
  shell::run().settings.setText("cfwebsite", "https://roads.example.org/");
  app_->runAction("sysvarf", "System Variables");
  auto* f = app_->mainWindow()->findChild<shell::SysvarfForm*>();
  ASSERT_NE(f, nullptr);
  auto* site = qobject_cast<QLineEdit*>(f->control("cfwebsite"));
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->text(), "https://roads.example.org/");
  EXPECT_TRUE(site->isReadOnly());
  f->abort();
}

}  // namespace
