// The menu bar: pads and bars with their captions in order, the framework's bars, and bars
// without a form yet.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "support/qt/ui_helpers.h"
#include "formbase/record_bar_host.h"
#include "shell/app_aboutbox_dialog.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/error_log.h"
#include "shell/app_errorlogviewer_window.h"
#include "shell/favorites.h"
#include "shell/main_window.h"
#include "shell/app_favoritepicker_window.h"
#include "shell_fixture.h"

namespace {

using shell::Application;

// Runs an Application with its main window in a program folder and triggers menu actions directly,
// then checks the forms, boxes, files and settings they touch. pad() finds a menu by object name
// and bar() finds an action in it by caption; the tests trigger that action as a user's choice
// would. Actions that open a modal box block until it closes, so a recorder or a uitest::when()
// callback has to be in place before the trigger. SetUp() builds a new application for each test
// and TearDown() destroys it.
class Menus : public shelltest::ProgramFolder {
 protected:
  // The window has to be active before a test body runs, since QApplication::focusWidget() gives
  // no widget without an active window. A failed ASSERT here skips the body.
  void SetUp() override {
    ProgramFolder::SetUp();
    shell::run().settings.setText("cfi", "data/");
    shell::run().settings.setText("cfcompany", "TEST COUNTY ROADS");
    auto* window = new shell::MainWindow;
    window->dress();
    app_ = std::make_unique<Application>(window, shell::InstanceLock::acquire("", "LOCKtest.dbf"));
    app_->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // The application, with the lock handed to it, is destroyed before the base class takes down the
  // folder.
  void TearDown() override {
    app_.reset();
    ProgramFolder::TearDown();
  }
  QMenuBar* bar() const { return app_->mainWindow()->menuBar(); }
  // Searches all descendants of the window by object name. An unknown name gives nullptr, which
  // callers use without a check.
  QMenu* pad(const char* name) const { return app_->mainWindow()->findChild<QMenu*>(name); }
  // A separator becomes "-", so one that turns up between expected captions makes a list
  // comparison fail.
  static QStringList captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? "-" : a->text());
    return out;
  }
  // The caption must match exactly, ampersand included. No match gives nullptr, which the
  // favorites test checks for; a caller that triggers the result at once needs the caption to
  // exist.
  QAction* bar(const char* padName, const QString& caption) const {
    for (QAction* a : pad(padName)->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }
  std::unique_ptr<Application> app_;
};

// The marked letters F, E, T, G, W, A, D, R, M, S and H all differ, so no two menus share an
// access key.
TEST_F(Menus, PadsInOrderWithTheirAccessKeys) {
  EXPECT_EQ(captions(bar()->actions()),
            (QStringList{"&File", "&Edit", "&Tools", "&Go", "&Window", "F&avorites", "&Data Entry", "&Reports",
                         "&Maintenance", "&System", "&Help"}));
}

TEST_F(Menus, ModulePadsHoldEveryBarInOrder) {
  struct Pad {
    const char* name;
    QStringList bars;
  };
  const std::vector<Pad> pads = {
      {"dataentry",
       {"Callward File", "User List File", "Department List File", "Priority List File", "Work Code Table File",
        "Township Master File", "Constituent Names File", "Mail Routes File", "Road Master File",
        "Road Class Table File", "Road Surface Type Table File"}},
      {"reports",
       {"Callward Reports", "User Report", "Department Report", "Priority Report", "Work Code Report",
        "Township Master File Report", "Road Master File Reports", "Road Class Table File Listing",
        "Road Surface Type Table File Listing", "Constituent Names Reports", "Callward Labels", "Mail Routes Report",
        "Work Order Status Reports"}},
      {"maintenance",
       {"Import Callward Records", "Archive Callward Records", "Retrieve Callward Records from Archive",
        "Change Work Order Number", "Create Records in Callward File from Pictures",
        "Reverse GEO-CODE Callward Records", "Remove Duplicate Records from Work Code File"}},
      {"system",
       {"Index Data Files", "System Variables", "Export Tables to Excel", "Scan and Repair Data Files",
        "Print List of KBR Tables", "Run System Update"}},
      {"help", {"&About Callward System by Kembreys, Inc..."}},
  };
  // Whole lists are compared, so a missing, extra or swapped bar fails, and the pad's name tells
  // which menu it was.
  for (const Pad& p : pads) EXPECT_EQ(captions(pad(p.name)->actions()), p.bars) << p.name;
  // The module's bar of the File menu comes first, with its hot key.
  EXPECT_EQ(pad("file")->actions().first()->text(), "&Browse Callward File");
  const QStringList file = captions(pad("file")->actions());
  EXPECT_TRUE(file.contains("&Quick Start...") && file.last() == "E&xit");
  // User preferences are off and there is no help file.
  for (QAction* a : app_->mainWindow()->findChildren<QAction*>()) {
    EXPECT_FALSE(a->text().contains("Login")) << a->text().toStdString();
    EXPECT_FALSE(a->text().contains("Change Password")) << a->text().toStdString();
  }
  // The framework's shortcuts.
  EXPECT_EQ(bar("edit", "&Redo")->shortcut(), QKeySequence("Ctrl+R"));
  EXPECT_EQ(bar("edit", "R&eplace...")->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_EQ(bar("window", "C&ycle")->shortcut(), QKeySequence("Ctrl+F1"));
}

TEST_F(Menus, BarWithoutItsFormSaysFeatureNotAvailable) {
  // Collects the message boxes that the triggers below raise, in order, so they can be counted and
  // read afterwards.
  uitest::BoxRecorder boxes;
  // Bars whose form is not registered: taken out of the registry here, whichever have landed.
  for (const char* id : {"zname", "kvroad", "selzlog"}) app_->actions().remove(id);
  for (const char* caption : {"Constituent Names File", "Road Master File"}) bar("dataentry", caption)->trigger();
  bar("reports", "Callward Reports")->trigger();
  // The position is an index into actions(), where separators count too.
  pad("go")->actions().at(5)->trigger();  // "Go to..."
  ASSERT_EQ(boxes.seen.size(), 4u);
  for (const uitest::SeenBox& b : boxes.seen) {
    EXPECT_EQ(b.text, "Feature not available.");
    EXPECT_EQ(b.title, shell::kCaption);
  }
  // Registering a form is what makes its bar work.
  int opened = 0;
  // The menu was built long before this form is added, so the bar must look its action up when it
  // is triggered. The box count staying at 4 shows that no message came up this time.
  app_->actions().add("zlog", [&](const formbase::LaunchContext&) { ++opened; });
  bar("dataentry", "Callward File")->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(boxes.seen.size(), 4u);
}

TEST_F(Menus, ScanStartsWithoutWaitingOrSaysWhyNot) {
  // Stands in for the scan program: it writes its first argument to a temporary file and renames
  // that to scan-arg, so the wait below cannot see a half-written file. The closing sleep of 5
  // seconds is longer than the 2000 ms allowed, so a menu that waited for the program to end would
  // fail.
  const std::string script = path("fake-scan");
  writeFile(script, "#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/scan-arg.tmp\"\n"
                    "mv \"$(dirname \"$0\")/scan-arg.tmp\" \"$(dirname \"$0\")/scan-arg\"\nsleep 5\n");
  // The script needs the execute permission before it can be started as a program.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  app_->setScanProgram(QString::fromStdString(script));
  QElapsedTimer clock;
  clock.start();
  bar("system", "Scan and Repair Data Files")->trigger();
  EXPECT_LT(clock.elapsed(), 2000);  // back at the menu while the program runs
  ASSERT_TRUE(uitest::pumpUntil([&] { return std::filesystem::exists(path("scan-arg")); }, 5000));
  // The setting holds "data/"; the program must receive that folder with the program folder in
  // front.
  EXPECT_EQ(readFile(path("scan-arg")), path("data/"));

  uitest::BoxRecorder boxes;
  app_->setScanProgram(QString::fromStdString(path("no-such-program")));
  bar("system", "Scan and Repair Data Files")->trigger();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_TRUE(boxes.seen[0].text.startsWith("Scan and Repair Data Files could not be started"));
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_NE(shell::errorLog().text().find("Scan and Repair Data Files"), std::string::npos);
}

TEST_F(Menus, EditBarsActOnTheFocusedBox) {
  auto* box = new QLineEdit("gravel road");
  app_->openForm(box);
  box->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), box);
  bar("edit", "Se&lect All")->trigger();
  EXPECT_EQ(box->selectedText(), "gravel road");
  bar("edit", "Cu&t")->trigger();
  EXPECT_EQ(box->text(), "");
  // Two pastes make two undo steps: Undo takes the text from two copies back to one, and Redo
  // brings the second copy back.
  bar("edit", "&Paste")->trigger();
  bar("edit", "&Paste")->trigger();
  EXPECT_EQ(box->text(), "gravel roadgravel road");
  bar("edit", "&Undo")->trigger();
  EXPECT_EQ(box->text(), "gravel road");
  bar("edit", "&Redo")->trigger();
  EXPECT_EQ(box->text(), "gravel roadgravel road");
  // Selects seven characters, "gravel" and the space after it, so clearing them leaves "roadgravel
  // road".
  box->setSelection(0, 7);
  bar("edit", "Cle&ar")->trigger();
  EXPECT_EQ(box->text(), "roadgravel road");
  // A read-only box is copied from, never changed.
  box->setReadOnly(true);
  // With all the text selected, a cut would empty the box and a paste would replace its text, so
  // unchanged text shows that both were refused.
  box->selectAll();
  bar("edit", "Cu&t")->trigger();
  bar("edit", "&Paste")->trigger();
  EXPECT_EQ(box->text(), "roadgravel road");
}

// A form with a record bar, as the form bases give one.
class FakeForm : public QWidget, public formbase::RecordBarHost {
 public:
  std::vector<formbase::GoDirection> moves;
  // Starts at the top, where First and Previous are refused; Next and Last stay allowed.
  bool atTop = true;
  bool canGo(formbase::GoDirection d) const override {
    return !(atTop && (d == formbase::GoDirection::First || d == formbase::GoDirection::Previous));
  }
  void go(formbase::GoDirection d) override {
    moves.push_back(d);
    // Only First leads back to the top. A Previous leaves atTop false, so a First after it is
    // still allowed.
    atTop = d == formbase::GoDirection::First;
  }
};

TEST_F(Menus, GoBarsDriveTheActiveFormsRecordBar) {
  auto* form = new FakeForm;
  app_->openForm(form);
  QMenu* go = pad("go");
  // Each time the menu opens it sets its bars from the record bar.
  auto choose = [go](int bar) {
    // Emitting the signal stands in for opening the menu; without it the bars would keep the state
    // of the last opening.
    emit go->aboutToShow();
    go->actions().at(bar)->trigger();
  };
  emit go->aboutToShow();
  EXPECT_FALSE(go->actions().at(0)->isEnabled());  // Top: already there
  EXPECT_TRUE(go->actions().at(2)->isEnabled());   // Next
  // Of the five choices four reach the form. This one is refused because atTop is still true; Next
  // then clears it, which lets the later Previous and Top through.
  choose(0);  // off at the top: nothing
  choose(2);  // Next
  choose(1);  // Bottom
  choose(3);  // Previous
  choose(0);  // Top
  EXPECT_EQ(form->moves, (std::vector<formbase::GoDirection>{formbase::GoDirection::Next, formbase::GoDirection::Last,
                                                             formbase::GoDirection::Previous,
                                                             formbase::GoDirection::First}));
  // With no form on a record bar the bars are off.
  app_->mainWindow()->workspace()->closeAllSubWindows();
  // Sent again because the bars are set as the menu opens, and the form they were last set from is
  // now gone.
  emit go->aboutToShow();
  for (int i : {0, 1, 2, 3}) EXPECT_FALSE(go->actions().at(i)->isEnabled());
}

TEST_F(Menus, WindowBarsArrangeAndCycleTheForms) {
  QMdiArea* mdi = app_->mainWindow()->workspace();
  mdi->closeAllSubWindows();  // the Quick Start list
  // Lets pending events run, so the closed window is out of the way before the two forms are
  // opened and counted by index.
  QTest::qWait(10);
  auto* a = new QLineEdit("a");
  auto* b = new QLineEdit("b");
  app_->openForm(a);
  app_->openForm(b);
  ASSERT_EQ(app_->mainWindow()->activeForm(), b);
  // b is active and is the last of two forms, so cycling on from it wraps round to a.
  QTest::keyClick(app_->mainWindow(), Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(app_->mainWindow()->activeForm(), a);
  bar("window", "&Arrange All")->trigger();
  const QRect ra = mdi->subWindowList()[0]->geometry(), rb = mdi->subWindowList()[1]->geometry();
  EXPECT_FALSE(ra.intersects(rb));
  bar("window", "&Cascade")->trigger();
  EXPECT_NE(mdi->subWindowList()[0]->geometry().topLeft(), mdi->subWindowList()[1]->geometry().topLeft());
}

TEST_F(Menus, FavoritesAreKeptInTheProgramFolder) {
  // Set up before the trigger, which does not return until the dialog closes. The callback waits
  // for a modal widget, picks the entry and presses Return in it.
  uitest::when([] { return QApplication::activeModalWidget() != nullptr; },
               [] {
                 auto* combo = QApplication::activeModalWidget()->findChild<QComboBox*>();
                 // Entries in the box read as caption, two spaces, then the menu in brackets; the
                 // saved favorite below has the caption alone.
                 combo->setCurrentIndex(combo->findText("System Variables  (System)"));
                 QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
               });
  bar("favorites", "&Add to Favorites...")->trigger();
  // Reads the file back rather than asking the menu, so this checks what was stored on disk.
  const std::vector<shell::Favorite> saved = shell::loadFavorites("favorites");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].action, "sysvarf");
  EXPECT_EQ(saved[0].caption, "System Variables");
  EXPECT_NE(bar("favorites", "System Variables"), nullptr);  // listed in the menu
  bar("favorites", "&Clear Favorites")->trigger();
  EXPECT_TRUE(shell::loadFavorites("favorites").empty());
  EXPECT_EQ(bar("favorites", "System Variables"), nullptr);
}

TEST_F(Menus, QuickStartOpensWithTheApplicationAndRunsTheChosenBar) {
  // The window was opened along with the application, so it is searched for among the open
  // subwindows instead of being opened here.
  shell::AppFavoritepickerWindow* qs = nullptr;
  for (QMdiSubWindow* sub : app_->mainWindow()->workspace()->subWindowList())
    if (auto* q = qobject_cast<shell::AppFavoritepickerWindow*>(sub->widget())) qs = q;
  ASSERT_NE(qs, nullptr);
  int runs = 0;
  // Added after the list was filled, so the chosen entry must find its action at the moment it is
  // activated.
  app_->actions().add("selzuser", [&](const formbase::LaunchContext&) { ++runs; });
  const auto items = qs->list()->findItems("User Report  (Reports)", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  qs->list()->setCurrentItem(items[0]);
  // Sends the list's own signal, the one Qt emits when a user activates an item.
  emit qs->list()->itemActivated(items[0]);
  EXPECT_EQ(runs, 1);
}

TEST_F(Menus, ErrorLogIsShownExportedAndPurged) {
  shell::errorLog().record("Index Data Files", "zlog.cdx could not be written");
  bar("tools", "&Error Logs")->menu()->actions().at(0)->trigger();  // Display
  auto* viewer = app_->mainWindow()->findChild<shell::AppErrorlogviewerWindow*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->view()->toPlainText().contains("Index Data Files: zlog.cdx could not be written"));
  // Export is called on the log itself, while Display and Purge go through the submenu at
  // positions 0 and 2.
  shell::errorLog().exportTo("exported.txt");
  EXPECT_NE(readFile("exported.txt").find("zlog.cdx could not be written"), std::string::npos);
  // Answers Yes to the question the purge asks. The viewer opened earlier is still there and must
  // empty along with the log.
  uitest::BoxRecorder yes(QMessageBox::Yes);
  bar("tools", "&Error Logs")->menu()->actions().at(2)->trigger();  // Purge
  EXPECT_TRUE(shell::errorLog().entries().empty());
  EXPECT_TRUE(viewer->view()->toPlainText().isEmpty());
}

TEST_F(Menus, AboutBoxShowsOwnerReleaseDateAndTheSiteButton) {
  for (const char* site : {"", "https://roads.example.org"}) {
    shell::run().settings.setText("cfwebsite", site);
    // Set by the callback and checked after the trigger; without it, a box that did not appear
    // would leave the expectations inside unrun and the test would pass.
    bool checked = false;
    uitest::when([] { return qobject_cast<shell::AppAboutboxDialog*>(QApplication::activeModalWidget()) != nullptr; },
                 [&checked, site] {
                   QWidget* box = QApplication::activeModalWidget();
                   EXPECT_EQ(box->findChild<QLineEdit*>("owner")->text(), "TEST COUNTY ROADS");
                   EXPECT_TRUE(box->findChild<QLineEdit*>("owner")->isReadOnly());
                   EXPECT_EQ(box->findChild<QLabel*>("releaseDate")->text(), "02/08/24");
                   auto* button = box->findChild<QPushButton*>("webSite");
                   EXPECT_EQ(button->text(), "Go To Kembreys, Inc. Web Site");
                   // Compares the first character with zero: the empty address of the first pass
                   // expects a hidden button, the second pass a visible one.
                   EXPECT_EQ(button->isVisible(), *site != 0);  // hidden while no address is set
                   checked = true;
                   // Closes the box, which lets the trigger below return and the next pass begin
                   // with a new setting.
                   static_cast<QDialog*>(box)->accept();
                 });
    bar("help", "&About Callward System by Kembreys, Inc...")->trigger();
    EXPECT_TRUE(checked);
  }
}

TEST_F(Menus, ExitClosesTheFormsAndEndsTheLoop) {
  app_->openForm(new QLineEdit);
  bool finished = false;
  QObject::connect(app_.get(), &Application::finished, [&] { finished = true; });
  // No event loop runs in this test, so the signal must have been sent by the time the trigger
  // returns.
  bar("file", "E&xit")->trigger();
  EXPECT_TRUE(finished);
  // Covers the Quick Start window as well as the form opened above.
  EXPECT_TRUE(app_->mainWindow()->workspace()->subWindowList().isEmpty());
}

}  // namespace
