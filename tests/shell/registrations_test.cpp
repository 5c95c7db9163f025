// The one registry of the run: every subsystem's openers in it, each called with the launch
// context (folders, user interface, main window), and an opener that raises a form already open.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/registrations.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"

namespace {

// A whole application is set up over a small data folder, and actions are then run by their id as
// the menus would run them. The tests judge the result by the context an opener receives, by the
// windows found in the workspace and by the global form variables. The settings file and the
// tables have to exist before the settings are loaded and the application is built.
class Registrations : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    writeFile("control", "cfi C \"data/\"\ncfsysdrv C \"\"\n");
    makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}});
    makeOneRecordTable("data", "zlogopt", {{"sortby", "Log Number"}});
    shell::loadRunSettings();
    auto* window = new shell::MainWindow;
    app_ = std::make_unique<shell::Application>(window, shell::InstanceLock::acquire("", "LOCKtest.dbf"));
    app_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    // The application goes first, while its folder is still current and the run's context has not
    // been reset.
    app_.reset();
    ProgramFolder::TearDown();
  }
  std::unique_ptr<shell::Application> app_;
};

TEST_F(Registrations, EverySubsystemRegistersItsOpenersIntoOneRegistry) {
  // This registry is the test's own; the openers are only looked up in it, not called.
  formbase::Registry r;
  shell::registerSubsystems(r);
  for (const char* id : {"sysvarf", "kbrfidx", "updkbrf", "tblexcel", "selfiles", "getfadd", "getpicsf"}) EXPECT_TRUE(r.has(id)) << id;
}

TEST_F(Registrations, AnOpenerGetsTheLaunchContextAndAnOpenFormIsRaisedNotOpenedTwice) {
  formbase::LaunchContext seen;
  // The probe copies its context, so the checks below can look at it after the opener has
  // returned.
  app_->actions().add("probe", [&](const formbase::LaunchContext& c) { seen = c; });
  app_->runAction("probe", "Probe");
  EXPECT_EQ(seen.form.dataFolder, "data/");
  // The run's settings as they are when the form reads them.
  EXPECT_FALSE(seen.form.settingText("cfi").empty());
  // The change is made after the context was handed out. Seeing "LATER" through it proves that the
  // setting is looked up at the time of reading, not frozen at launch.
  shell::run().settings.setText("cfcity", "LATER");
  EXPECT_EQ(seen.form.settingText("cfcity"), "LATER");
  EXPECT_EQ(seen.io, &app_->userIo());
  EXPECT_EQ(seen.parent, app_->mainWindow());

  app_->runAction("sysvarf", "System Variables");
  app_->runAction("sysvarf", "System Variables");
  int forms = 0;
  for (QMdiSubWindow* sub : app_->mainWindow()->workspace()->subWindowList())
    if (qobject_cast<shell::SysvarfForm*>(sub->widget())) ++forms;
  EXPECT_EQ(forms, 1);
  EXPECT_NE(qobject_cast<shell::SysvarfForm*>(app_->mainWindow()->workspace()->activeSubWindow()->widget()), nullptr);
}

TEST_F(Registrations, CallwardReportsOpensTheLogReportSelectionAndItsCloseReleasesTheRanges) {
  // An empty table is created and closed again before the form is asked for.
  xbase::Cursor::create("data/zlog.dbf", data::table("zlog").schema())->close();
  app_->runAction("selzlog", "Callward Reports");
  app_->runAction("selzlog", "Callward Reports");
  QMdiSubWindow* found = nullptr;
  int forms = 0;
  for (QMdiSubWindow* sub : app_->mainWindow()->workspace()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == "LOGRPT") {
      found = sub;
      ++forms;
    }
  // This has to stop the test on a failure, because found is null when no such window exists.
  ASSERT_EQ(forms, 1);
  EXPECT_EQ(found->widget()->windowTitle(), "Callward File Report Selection");
  formbase::Variables& vars = formbase::Variables::global();
  ASSERT_TRUE(vars.has("mroute5"));
  EXPECT_EQ(vars.get("eroute5")->text, "ZZZZZZZ");
  found->close();
  // The event loop gets 50 ms to finish the close before the variables are checked.
  QTest::qWait(50);
  EXPECT_FALSE(vars.has("mroute5"));
  EXPECT_FALSE(vars.has("rpt_type5"));
}

}  // namespace
