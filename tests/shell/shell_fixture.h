// A fresh program folder for each shell test: a temporary folder made the current folder, the
// run's context reset, the system's temporary folder pointed inside it (for "KBR.bmp"); all put
// back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QTest>
#include <memory>

#include "data/catalogue.h"
#include "shell/application.h"
#include "shell/instance_lock.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "formbase/core/variables.h"
#include "shell/error_log.h"
#include "shell/run_context.h"
#include "xbase/cursor.h"

namespace shelltest {

class ProgramFolder : public testing::Test {
 protected:
  void SetUp() override {
    old_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir_.path()));
    oldTmp_ = qEnvironmentVariable("TMPDIR");
    QDir().mkpath("tmp");
    qputenv("TMPDIR", QDir::current().absoluteFilePath("tmp").toUtf8());
    shell::resetRun();
    shell::setErrorLogFolder("");
  }
  void TearDown() override {
    QDir::setCurrent(old_);
    qputenv("TMPDIR", oldTmp_.toUtf8());
    shell::resetRun();
  }

  std::string path(const std::string& name) const { return dir_.file(name); }

  static void writeFile(const std::string& p, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(p).parent_path().empty() ? "." : std::filesystem::path(p).parent_path());
    testsupport::writeAll(p, text);
  }
  // The whole file; empty when there is none.
  static std::string readFile(const std::string& p) {
    return std::filesystem::exists(p) ? testsupport::readAll(p) : std::string();
  }

  // A one-record table of the catalogue (znumber, zlogopt) in `folder`, with the given values.
  static void makeOneRecordTable(const std::string& folder, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    std::filesystem::create_directories(folder);
    const data::TableDef& def = data::table(name);
    auto c = xbase::Cursor::create(folder + "/" + def.fileName(), def.schema());
    c->appendBlank();
    for (const auto& [field, value] : values) c->replaceText(field, value);
    c->commit();
    c->close();
  }
  static std::string field(const std::string& dbf, const std::string& name) {
    auto c = xbase::Cursor::open(dbf);
    c->first();
    return c->text(name).bytes;
  }

  // The application over the settings in the folder, shown with its main window active, as the
  // start-up leaves it (without the start-up's password gate and notices).
  static std::unique_ptr<shell::Application> shownApplication() {
    shell::loadRunSettings();
    auto* window = new shell::MainWindow;
    auto app = std::make_unique<shell::Application>(window, shell::InstanceLock::acquire("", "LOCKtest.dbf"));
    app->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return app;
  }

  testsupport::TempFolder dir_{"shell"};
  QString old_;
  QString oldTmp_;
};

}  // namespace shelltest
