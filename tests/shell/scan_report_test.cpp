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
#include "formbase/form_messages.h"
#include "formbase/kvform.h"
#include "formbase/record_bar.h"
#include "formbase/field_panel.h"
#include "formbase/bound_controls.h"
#include "xbase/scan.h"
#include <QLineEdit>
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
  // The missing table is what it could not mend, and the report says so.
  EXPECT_TRUE(report->heading().contains("could not mend everything")) << report->heading().toStdString();
  EXPECT_TRUE(report->report().contains("rdmast.dbf: repaired: record count set to")) << report->report().toStdString();
  EXPECT_TRUE(report->report().contains("znumber.dbf: not repaired: restore it from a backup of the data folder"));
  EXPECT_TRUE(report->report().contains("1 table still needs attention"));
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

// The root page of a tag of an index file: its header is found by its key expression, the first
// text of its expression pool.
uint32_t tagRoot(const std::string& cdx, const std::string& keyExpr) {
  std::string all = testsupport::readAll(cdx);
  size_t at = all.find(keyExpr + std::string(1, '\0'));
  if (at == std::string::npos || at < 512) return 0;
  const auto* h = reinterpret_cast<const uint8_t*>(all.data() + at - 512);
  return uint32_t(h[0] | h[1] << 8 | h[2] << 16 | uint32_t(h[3]) << 24);
}

// A damaged index page met at Save keeps the typed call on the form and points to the repair,
// which then runs with the form still open: the form lets go of its tables meanwhile and comes
// back on the call, and Save then stores it.
TEST_F(ScanFromMenu, TheRepairRunsWithAFormOpenOnItsDamagedTableAndTheTypedCallIsSavedAfter) {
  const std::string cdx = path("data/zlog.cdx");
  uint32_t root = tagRoot(cdx, data::table("zlog").tag("twp")->keyExpr);
  ASSERT_GT(root, 0u);
  {
    std::fstream f(cdx, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(root);
    f.write(std::string(512, '\0').data(), 512);
  }
  std::vector<QString> messages;
  formbase::setMessageSink([&](const formbase::FormMessage& m) {
    messages.push_back(m.text);
    return false;
  });
  app_->runAction("zlog", "Callward File");
  auto* form = qobject_cast<formbase::KvForm*>(app_->mainWindow()->workspace()->activeSubWindow()->widget());
  ASSERT_NE(form, nullptr);
  form->bar()->cmdAdd->click();
  auto* lname = qobject_cast<QLineEdit*>(form->fields().control("zlog.lname")->widget());
  ASSERT_NE(lname, nullptr);
  lname->setText("TESTER");
  form->fields().control("zlog.lname")->left();
  messages.clear();
  form->bar()->cmdAdd->click();  // Save
  ASSERT_FALSE(messages.empty());
  const QString refusal = messages.back();
  EXPECT_TRUE(refusal.startsWith("Your changes were not saved, because a file of this table is damaged.")) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains("zlog.cdx")) << refusal.toStdString();
  EXPECT_TRUE(refusal.endsWith("Use System > Scan and Repair Data Files, then press Save again.")) << refusal.toStdString();
  EXPECT_EQ(lname->text(), "TESTER");  // still on the form

  chooseScan();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return shownReport() != nullptr; }, 20000));
  ScanReport* report = shownReport();
  EXPECT_TRUE(report->report().contains("zlog.dbf: index")) << report->report().toStdString();
  report->repairButton()->click();
  EXPECT_TRUE(report->heading().contains("The windows open on")) << report->heading().toStdString();
  EXPECT_FALSE(app_->mainWindow()->isEnabled());  // no typing into a window without its tables
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !report->running(); }, 20000));
  EXPECT_TRUE(report->report().contains("zlog.dbf: repaired: index rebuilt from the tags the program defines for it"))
      << report->report().toStdString();
  EXPECT_FALSE(report->report().contains("zlog.dbf: in use")) << report->report().toStdString();
  EXPECT_TRUE(report->heading().contains("have their tables again")) << report->heading().toStdString();
  EXPECT_TRUE(app_->mainWindow()->isEnabled());

  EXPECT_EQ(lname->text(), "TESTER");
  messages.clear();
  form->bar()->cmdAdd->click();  // Save again
  for (const auto& m : messages) EXPECT_FALSE(m.contains("not saved")) << m.toStdString();
  formbase::setMessageSink({});
  std::vector<std::string> names;
  {
    auto c = xbase::Cursor::open(path("data/zlog.dbf"));
    for (c->first(); !c->eof(); c->skip(1)) names.push_back(xbase::rtrim(c->text("lname").bytes));
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "TESTER"), names.end());
  EXPECT_TRUE(xbase::scanTable(path("data/zlog.dbf"), false).problems.empty());
}

}  // namespace
