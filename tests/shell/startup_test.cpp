// The start-up: a second copy refused while the first runs, a lock left by a killed run ignored,
// the password gate's three tries, the settings rules of the start, the main window's dressing,
// the splash, ALT+F1.
#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "support/qt/ui_helpers.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/instance_lock.h"
#include "shell/main_window.h"
#include "shell/password.h"
#include "shell/password_dialog.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace {

using shell::Application;
using shell::startApplication;

// Runs the program's start inside the test process and judges it by the returned application, the
// exit code, the recorded messages and the windows on screen. A test lays down its files first,
// because startApplication reads them and blocks while a dialog or the splash is up; what the user
// would do there comes from timers set going before the call. Each started application holds the
// instance lock, so it has to be gone before the next start in the same folder. A splash time of 0
// skips the wait wherever the splash is not the subject.
class Startup : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    // A program folder that has been started before: no demo data is made.
    writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
    std::filesystem::create_directories("data");
  }
  // Built from the same three parts as the program's own lock name, so that this process and a
  // separately launched copy meet on one file.
  static std::string lockName() {
    return shell::lockFileName(shell::kModule, shell::machineName(), shell::userName());
  }
  // A hidden main window does not count, nor does one whose menu bar has no entries yet.
  static bool menuBarShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->isVisible() && !mw->menuBar()->actions().isEmpty())
        return true;
    return false;
  }
  // Types `entries` into the password dialogs as they open, one entry per opening.
  static void typePasswords(std::vector<QString> entries, std::shared_ptr<int> openings) {
    // The password dialog runs its own modal loop inside the start, so only a timer can reach it.
    // The parent is qApp because this function returns before the first dialog opens.
    auto* timer = new QTimer(qApp);
    // A QPointer turns null when its dialog is destroyed, so a later dialog created at the same
    // address is still taken as a new one.
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, entries, openings, last] {
      auto* dialog = qobject_cast<shell::PasswordDialog*>(QApplication::activeModalWidget());
      // The poll meets the same open dialog many times; only a dialog not seen before counts as an
      // opening.
      if (!dialog || dialog == last->data()) return;
      *last = dialog;
      // The count goes up before the range check. With three entries a fourth dialog gives i = 3:
      // nothing is typed, yet `openings` reads 4 and the test's count fails. A timer that has used
      // its entries polls on until one more dialog appears, perhaps in a later test, and then
      // removes itself.
      const size_t i = size_t((*openings)++);
      if (i >= entries.size()) {
        // The timer is deleted later, not here, because this code still runs inside its own
        // signal.
        timer->deleteLater();
        return;
      }
      QTest::keyClicks(dialog->entry(), entries[i]);
      QTest::keyClick(dialog->entry(), Qt::Key_Return);
    });
    timer->start(5);
  }
};

// A real second process is needed here, since only a process can be killed without running any
// clean-up.
TEST_F(Startup, SecondCopyIsRefusedAndAKilledRunDoesNotBlock) {
  QProcess first;
  // The lock file name is relative, so both copies must share the working directory to compete for
  // the same file.
  first.setWorkingDirectory(QDir::currentPath());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child gets Qt's offscreen platform and so needs no display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  first.setProcessEnvironment(env);
  first.start(QString(CALLWARD_BINARY_DIR) + "/callward", {});
  ASSERT_TRUE(first.waitForStarted(10000));
  // waitForStarted only tells that the process exists; the lock is taken some time later. The test
  // therefore tries the lock itself until it is refused, and each try's lock object ends with the
  // expression.
  ASSERT_TRUE(uitest::pumpUntil(
      [] { return shell::InstanceLock::acquire("", lockName()).state() == shell::InstanceLock::State::HeldElsewhere; },
      20000))
      << "the first copy never took its lock";

  {
    uitest::BoxRecorder boxes;
    // -1 is neither of the codes expected below, so the checks for 1 and 0 also show that the
    // start has set the code.
    int exitCode = -1;
    std::unique_ptr<Application> second = startApplication({.splashMs = 0}, exitCode);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Application is already running");
    EXPECT_EQ(boxes.seen[0].title, shell::kCaption);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(menuBarShown());
    // A refused start must leave no global application behind, or the later start in this test
    // would not begin clean.
    EXPECT_EQ(Application::instance(), nullptr);
  }

  ::kill(pid_t(first.processId()), SIGKILL);
  // The start below may only run once the killed process is really gone.
  ASSERT_TRUE(first.waitForFinished(10000));
  // Without this check the next start could succeed merely because the file had vanished.
  ASSERT_TRUE(std::filesystem::exists(lockName()));  // left behind by the killed run

  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(menuBarShown());
  // This run holds the lock now.
  EXPECT_EQ(shell::InstanceLock::acquire("", lockName()).state(), shell::InstanceLock::State::HeldElsewhere);
}

// Two of the wrong entries are near misses, one letter too many and one too few, so a comparison
// of the beginning alone would be noticed. The third refusal is followed by a closing message,
// which makes four messages for three openings.
TEST_F(Startup, ThreeWrongPasswordsEndTheProgramWithoutAMenu) {
  ASSERT_TRUE(shell::writePasswordFile(shell::kPasswordFile, "Gravel").isEmpty());
  uitest::MessageRecorder messages;
  auto openings = std::make_shared<int>(0);
  typePasswords({"gravel1", "asphalt", "Grave"}, openings);
  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
  EXPECT_EQ(app, nullptr);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(*openings, 3);
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Sorry - incorrect password", "Sorry - incorrect password",
                                                  "Sorry - incorrect password", "Contact Administrator for Password"}));
  EXPECT_FALSE(menuBarShown());
  EXPECT_EQ(Application::instance(), nullptr);
}

// Two failures use up two tries, and the third still counts. "  GRAVEL " differs from the stored
// word in case and in the blanks on both sides.
TEST_F(Startup, PasswordGateForgivesCaseAndBlanksAndAllowsThreeTries) {
  ASSERT_TRUE(shell::writePasswordFile(shell::kPasswordFile, "Gravel").isEmpty());
  uitest::MessageRecorder messages;
  auto openings = std::make_shared<int>(0);
  typePasswords({"wrong", "wrong again", "  GRAVEL "}, openings);
  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(*openings, 3);
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Sorry - incorrect password", "Sorry - incorrect password"}));
  EXPECT_TRUE(menuBarShown());
}

// The first entry equals the file's text exactly and is refused all the same. Only the last
// message is checked; how many dialogs open is left free.
TEST_F(Startup, PasswordFileWithoutAHashAlwaysRefuses) {
  writeFile(shell::kPasswordFile, "Gravel\n");  // a password in the clear is no hash
  uitest::MessageRecorder messages;
  auto openings = std::make_shared<int>(0);
  typePasswords({"Gravel", "gravel", "GRAVEL"}, openings);
  int exitCode = -1;
  EXPECT_EQ(startApplication({.splashMs = 0}, exitCode), nullptr);
  EXPECT_EQ(messages.shown.back(), "Contact Administrator for Password");
}

// Loads the settings directly, without a start, so no gate, splash or window takes part.
TEST_F(Startup, SettingsRulesOfTheStart) {
  writeFile("control",
            "cfi C \"data/   \"\n"
            "cfsysdrv C \"   \"\n"
            "cfprndev C \"LPT1   \"\n"
            "cfcity C \"NORTHFIELD          \"\n"
            "cfsysdate D \"19990101\"\n"
            "cfinvloc C \"BIN 4 \"\n");
  shell::loadRunSettings();
  const shell::Settings& s = shell::run().settings;
  EXPECT_EQ(s.text("cfi"), "data/");  // folder and device settings trimmed
  EXPECT_EQ(s.text("cfsysdrv"), "");
  EXPECT_EQ(s.text("cfprndev"), "LPT1");
  EXPECT_EQ(s.text("cfcity"), "NORTHFIELD          ");  // others as saved
  EXPECT_EQ(s.text("cfinvloc"), "BIN 4 ");
  EXPECT_EQ(s.text("cfuser"), std::string(30, ' '));  // none saved: 30 blanks
  // The saved 19990101 gives way to today's date in the same YYYYMMDD form, and the type stays D.
  EXPECT_EQ(s.text("cfsysdate"), xbase::Date::today().dtos());  // the date of this run
  EXPECT_EQ(s.find("cfsysdate")->type, 'D');
  EXPECT_EQ(shell::run().curapp, "F");
  EXPECT_EQ(shell::run().kbrmodule, "LOG");
  // The sixteen range pairs are declared, without values.
  EXPECT_TRUE(formbase::Variables::global().has("mroute5"));
  EXPECT_TRUE(formbase::Variables::global().has("edue5"));
  EXPECT_TRUE(formbase::Variables::global().get("mwonum5")->isNull());
}

// The first pass runs without the marker, the second with it. The order matters, because the
// marker stays in the folder once written. Its mere presence decides, as the file is empty.
TEST_F(Startup, BackgroundPictureUnlessNopic) {
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(QDir(QDir::tempPath()).filePath("KBR.bmp"), "BMP"));
  for (bool nopic : {false, true}) {
    if (nopic) writeFile("nopic.mrk", "");
    int exitCode = -1;
    // Declared inside the loop so that the first application is gone, with its lock, before the
    // second start.
    std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->mainWindow()->showsPicture(), !nopic);
    EXPECT_EQ(app->mainWindow()->windowTitle(), nopic ? "Kembreys, Inc." : shell::kCaption);
  }
  // No picture file: the window stays plain.
  std::filesystem::remove("nopic.mrk");
  // With the marker removed as well, only the absent picture can explain the plain window.
  QFile::remove(QDir(QDir::tempPath()).filePath("KBR.bmp"));
  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
  ASSERT_NE(app, nullptr);
  EXPECT_FALSE(app->mainWindow()->showsPicture());
}

TEST_F(Startup, SplashStaysTwoSecondsOrUntilAKey) {
  QElapsedTimer clock;
  clock.start();
  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({}, exitCode);
  ASSERT_NE(app, nullptr);
  // The default wait is two seconds; 100 ms are allowed for timer tolerance.
  EXPECT_GE(clock.elapsed(), 1900);
  // Ends the first application before the second start, which its lock would otherwise refuse.
  app.reset();

  // The key is typed a few milliseconds into the wait.
  auto* timer = new QTimer(qApp);
  // Looks every 50 ms, since the start does not return while the splash waits, and stops after the
  // first key.
  QObject::connect(timer, &QTimer::timeout, timer, [timer] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "app_splash" && w->isVisible()) {
        QTest::keyClick(w, Qt::Key_Space);
        timer->deleteLater();
      }
  });
  timer->start(50);
  clock.restart();
  // The wait is set to 10 seconds, so returning in under 5 can only come from the key.
  app = startApplication({.splashMs = 10000}, exitCode);
  ASSERT_NE(app, nullptr);
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(Startup, AltF1EndsTheProgramWithoutSavingAnEdit) {
  makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-1"}});
  // The threadsafe style runs the test program afresh for the child instead of carrying on in a
  // bare fork, which matters in a process where Qt may have threads. The child repeats SetUp and
  // the lines above.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // ALT+F1 has to end the child with code 0 from inside the key click. If the click returned,
  // std::exit(3) would run and the exit code would give it away.
  EXPECT_EXIT(
      {
        int exitCode = 0;
        std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
        auto c = xbase::Cursor::open("data/znumber.dbf", "znumber", {.buffering = xbase::Buffering::Row});
        c->first();
        c->replaceText("logno", "0000000999");  // an edit in the buffer
        auto* box = new QLineEdit;
        app->openForm(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F1, Qt::AltModifier);
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(field("data/znumber.dbf", "logno"), "0000000100");
}

TEST_F(Startup, FirstStartMakesSettingsDemoDataAndPdfFolder) {
  // The missing settings file alone makes this a first start; the data folder from SetUp is
  // already there.
  std::filesystem::remove("control");
  int exitCode = -1;
  std::unique_ptr<Application> app = startApplication({.splashMs = 0}, exitCode);
  ASSERT_NE(app, nullptr);
  // Read back from disk, so the test sees what was saved and not what the run holds in memory.
  const shell::Settings::LoadResult saved = shell::Settings::load("control");
  ASSERT_TRUE(saved.found);
  EXPECT_EQ(saved.settings.text("cfi"), "data/");
  for (const char* name : {"cfb", "cfc", "cfs", "cfg", "cfbu", "cff", "cft", "cfm", "cfv", "cfz"})
    EXPECT_EQ(saved.settings.text(name), "data/") << name;
  EXPECT_TRUE(std::filesystem::is_directory("pdffiles"));
  EXPECT_EQ(saved.settings.text("cfwebsite"), shell::kWebSiteAddress);  // the about box's button works as shipped
  for (const char* table : {"data/zlog.dbf", "data/znumber.dbf", "data/rdrec.dbf", "data/zuser.dbf"})
    EXPECT_TRUE(std::filesystem::exists(table)) << table;
  // The counters start positive.
  EXPECT_GT(std::stol(field("data/znumber.dbf", "logno")), 0);
}

}  // namespace
