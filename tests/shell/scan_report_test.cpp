// "Scan and Repair Data Files" from the System menu: back at the menu at once, the scan's report
// in a window of the program when it ends, and the repair run from that window with its own
// report shown in turn.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "data/demo_data.h"
#include "shell/application.h"
#include "shell/error_log.h"
#include "shell/main_window.h"
#include "shell/scan_report.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/qt/event_pump.h"

namespace {

using shell::Application;
using shell::ScanReport;

// The header's record count (bytes 4 to 7, little-endian) set to `count`.
void setHeaderCount(const std::string& dbf, uint32_t count) {
  std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
  const char bytes[4] = {char(count & 0xFF), char(count >> 8 & 0xFF), char(count >> 16 & 0xFF), char(count >> 24)};
  f.seekp(4);
  f.write(bytes, 4);
}

class ScanFromMenu : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    shell::run().settings.setText("cfi", "data/");
    data::createDemoDataFolder(path("data") + "/");
    auto* window = new shell::MainWindow;
    window->dress();
    app_ = std::make_unique<Application>(window, shell::InstanceLock::acquire("", "LOCKtest.dbf"));
    app_->setScanProgram(QString(CALLWARD_BINARY_DIR) + "/callward-scan");
    app_->show();
  }
  void TearDown() override {
    app_.reset();
    ProgramFolder::TearDown();
  }

  void chooseScan() {
    QMenu* system = app_->mainWindow()->findChild<QMenu*>("system");
    ASSERT_NE(system, nullptr);
    for (QAction* a : system->actions())
      if (a->text() == "Scan and Repair Data Files") return a->trigger();
    FAIL() << "no Scan and Repair Data Files bar";
  }
  // The report window once its run has ended, or null.
  ScanReport* shownReport() const {
    for (QMdiSubWindow* sub : app_->mainWindow()->workspace()->subWindowList())
      if (auto* r = qobject_cast<ScanReport*>(sub->widget()); r && r->isVisible() && !r->running()) return r;
    return nullptr;
  }

  std::unique_ptr<Application> app_;
};

TEST_F(ScanFromMenu, ShowsWhatTheScanFoundAndTheRepairsReportInTurn) {
  setHeaderCount(path("data/rdmast.dbf"), 40);
  std::filesystem::remove(path("data/znumber.dbf"));

  QElapsedTimer clock;
  clock.start();
  chooseScan();
  EXPECT_LT(clock.elapsed(), 1000);  // back at the menu while the scan runs
  ASSERT_TRUE(testsupport::pumpUntil([&] { return shownReport() != nullptr; }, 20000));
  ScanReport* report = shownReport();
  EXPECT_EQ(report->windowTitle(), "Scan and Repair Data Files");
  EXPECT_TRUE(report->heading().contains("found problems")) << report->heading().toStdString();
  EXPECT_TRUE(report->report().contains("rdmast.dbf: the header counts 40 records but the file holds only"))
      << report->report().toStdString();
  EXPECT_TRUE(report->report().contains("znumber.dbf: missing from the data folder"));
  EXPECT_TRUE(report->report().contains("problems found"));

  ASSERT_TRUE(report->repairButton()->isEnabled());
  report->repairButton()->click();
  EXPECT_FALSE(report->repairButton()->isEnabled());
  EXPECT_FALSE(report->close());  // a repair is not stopped half-way
  EXPECT_TRUE(report->heading().contains("can be closed when the repair has ended"));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !report->running(); }, 20000));
  EXPECT_TRUE(report->heading().startsWith("Report of the repair of")) << report->heading().toStdString();
  EXPECT_TRUE(report->report().contains("rdmast.dbf: repaired: record count set to")) << report->report().toStdString();
  EXPECT_FALSE(report->report().contains("repaired: cannot"));
  EXPECT_FALSE(report->repairButton()->isEnabled());

  // A second scan finds only the table no repair can bring back.
  report->close();
  testsupport::pumpUntil([&] { return shownReport() == nullptr; });
  chooseScan();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return shownReport() != nullptr; }, 20000));
  EXPECT_FALSE(shownReport()->report().contains("rdmast.dbf")) << shownReport()->report().toStdString();
  EXPECT_TRUE(shownReport()->report().contains("1 problem found"));
}

TEST_F(ScanFromMenu, ASoundFolderSaysSoAndAScanThatFailsGoesToTheErrorLog) {
  chooseScan();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return shownReport() != nullptr; }, 20000));
  EXPECT_TRUE(shownReport()->report().endsWith("tables checked, no problems found"))
      << shownReport()->report().toStdString();
  EXPECT_FALSE(shownReport()->repairButton()->isEnabled());
  shownReport()->close();
  testsupport::pumpUntil([&] { return shownReport() == nullptr; });

  std::filesystem::remove_all(path("data"));
  chooseScan();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return shownReport() != nullptr; }, 20000));
  EXPECT_TRUE(shownReport()->heading().contains("could not be completed")) << shownReport()->heading().toStdString();
  EXPECT_TRUE(shownReport()->report().contains("not found")) << shownReport()->report().toStdString();
  EXPECT_NE(shell::errorLog().text().find("could not be completed"), std::string::npos);
}

}  // namespace
