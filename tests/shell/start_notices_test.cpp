// Bad settings and missing or read-only tables are told when met, in plain words: a settings file
// that cannot be read (kept aside), a Data Location that does not exist, a read-only data folder.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "support/qt/ui_helpers.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/error_log.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test prepares a faulty or restricted folder, starts the application through its real
// start-up and compares the message boxes that appeared with the expected words. The start()
// helper records only the boxes of the start itself and keeps the application in app_, so a test
// can go on to open System Variables and record later boxes separately. Folder contents must be
// ready before start() is called, and tests that start repeatedly release app_ between rounds.
class StartNotices : public shelltest::ProgramFolder {
 protected:
  // The boxes the start showed before the main window could be used.
  std::vector<uitest::SeenBox> start() {
    // The recorder lives only until this method returns, so boxes raised later need a recorder of
    // their own.
    uitest::BoxRecorder boxes;
    int exitCode = -1;
    // A splash time of 0 keeps the tests from waiting for it.
    app_ = shell::startApplication({.splashMs = 0}, exitCode);
    EXPECT_NE(app_, nullptr);
    return boxes.seen;
  }
  std::unique_ptr<shell::Application> app_;
};

TEST_F(StartNotices, SettingsFileThatCannotBeReadIsToldAndKeptAside) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string says;
    bool copied;  // false: moved aside whole
  };
  const std::string damaged = "cfi C \"data/\"\n\x01\x02garbage\xff\n";
  const std::vector<Case> cases = {
      {"a line that is no setting", [&] { writeFile("control", damaged); },
       "The settings file control is damaged: line 2 is not a setting", true},
      {"a folder in its place", [] { fs::create_directory("control"); },
       "The settings file control cannot be read (Cannot read control: it is a folder, not a file). Every setting "
       "is blank for this run. The file was kept as control.damaged.",
       false},
  };
  for (const Case& c : cases) {
    // Either name may be a file or a folder, depending on the case before, and remove_all takes
    // both. A leftover control.damaged would let the later existence check pass wrongly.
    fs::remove_all("control");
    fs::remove_all("control.damaged");
    fs::create_directories("data");
    c.make();
    const std::vector<uitest::SeenBox> seen = start();
    ASSERT_EQ(seen.size(), 1u) << c.name;
    // Only the beginning is compared, as long as the expected text, so a message may go on after
    // it.
    EXPECT_EQ(seen[0].text.left(int(c.says.size())).toStdString(), c.says) << c.name;
    EXPECT_EQ(seen[0].title, shell::kCaption);
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(fs::exists("control.damaged")) << c.name;
    if (c.copied) {
      EXPECT_EQ(readFile("control.damaged"), damaged);  // the bytes as they were
      EXPECT_EQ(readFile("control"), damaged);          // and the file itself untouched
    } else {
      EXPECT_FALSE(fs::exists("control"));  // no first start wrote over it in its place
    }
    // The application is released before the next round removes the files and starts another one.
    app_.reset();
  }
}

TEST_F(StartNotices, MissingDataLocationIsToldAtStart) {
  // The folder nowhere is not created; the setting itself is well formed, so this is the only
  // notice expected.
  writeFile("control", "cfi C \"nowhere/\"\ncfcompany C \"TEST COUNTY\"\n");
  const std::vector<uitest::SeenBox> seen = start();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "The Data Location nowhere/ does not exist. No table can be opened until it is set in System Variables.");
  EXPECT_EQ(seen[0].title, shell::kCaption);
}

// A data folder the program may read but not change: a read-only bind mount where the tests run
// as root (which may write anywhere), the folder's write permission otherwise.
class ReadOnlyFolder {
 public:
  // The path is made absolute at once, so the destructor reaches the same folder even if the
  // current folder has changed by then.
  explicit ReadOnlyFolder(const std::string& folder) : folder_(fs::absolute(folder).string()) {
    if (::geteuid() == 0) {
      // Linux ignores the read-only flag on the first bind call, so the folder is bound onto
      // itself and then remounted read-only. If the second step fails, the writable bind is taken
      // off again and ok() reports false.
      mounted_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
      if (mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        ::umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
      }
      ok_ = mounted_;
    } else {
      // Taking the write permission from the folder stops files being created, renamed or deleted
      // in it. The files need the same below, because their contents are guarded by their own
      // permissions.
      fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      for (const auto& e : fs::directory_iterator(folder_))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::remove);
      ok_ = true;
    }
  }
  ~ReadOnlyFolder() {
    // The mount has to go first, since permissions cannot be changed through a read-only one.
    // MNT_DETACH lets it go even while the application still has files open there.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ec;
    // Permissions are given back so that the temporary folder can be deleted afterwards. The error
    // code keeps a failure from throwing out of the destructor.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& e : fs::directory_iterator(folder_, ec)) fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
  }
  bool ok() const { return ok_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  bool ok_ = false;
};

TEST_F(StartNotices, ReadOnlyDataFolderIsNamedAsSuch) {
  writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
  makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-00017"}});
  makeOneRecordTable("data", "zlogopt", {{"sortby", "Log Number"}});
  // The tables are written above, because nothing can be created in the folder from here on.
  ReadOnlyFolder readOnly("data");
  // A root user without the right to mount, as in some containers, ends up here, and the test is
  // skipped rather than failed.
  if (!readOnly.ok()) GTEST_SKIP() << "no way to make a read-only folder here";
  // A read-only data folder alone raises no box at the start; the user is told when a change is
  // tried.
  ASSERT_TRUE(start().empty());
  app_->runAction("sysvarf", "System Variables");
  shell::SysvarfForm* f = app_->mainWindow()->findChild<shell::SysvarfForm*>();
  ASSERT_NE(f, nullptr);
  auto* sort = qobject_cast<QComboBox*>(f->control("zlogopt.sortby"));
  uitest::BoxRecorder boxes;
  sort->setCurrentIndex(3);
  // Setting the index from code does not emit activated, so the signal is sent by hand to stand
  // for the user's choice.
  emit sort->activated(3);
  ASSERT_EQ(boxes.seen.size(), 1u);
  const QString text = boxes.seen[0].text;
  EXPECT_NE(text.indexOf("zlogopt.dbf is read-only and cannot be changed"), -1) << text.toStdString();
  // The system's own wording about a file descriptor must not reach the user.
  EXPECT_EQ(text.indexOf("descriptor"), -1) << text.toStdString();
  EXPECT_EQ(boxes.seen[0].title, "System Variables");
  // The technical detail is in the error log.
  EXPECT_NE(shell::errorLog().text().find("Browse Sort Order"), std::string::npos);
  f->abort();
}

TEST_F(StartNotices, AProgramFolderThatCannotBeWrittenIsToldAtStart) {
  // Both starts must give the same single notice, whether the settings file is there or has yet to
  // be created.
  for (const bool firstStart : {false, true}) {
    SCOPED_TRACE(firstStart ? "first start" : "settings file there");
    fs::remove("control");
    if (!firstStart) writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
    fs::create_directories("data");
    std::vector<uitest::SeenBox> seen;
    {
      // The inner block ends the read-only state before the next round removes or writes control.
      // The application is released inside it, while the folder is still read-only.
      ReadOnlyFolder readOnly(".");
      if (!readOnly.ok()) GTEST_SKIP() << "no way to make a read-only folder here";
      seen = start();
      app_.reset();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.toStdString(),
              "The program folder " + fs::current_path().string() +
                  " cannot be written: the settings, saved filters, favorites and PDF files of this workstation "
                  "cannot be saved there.");
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
  }
}

TEST_F(StartNotices, DataLocationThatDoesNotExistIsKeptOnlyWhenTheUserSaysSo) {
  writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
  makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-00017"}});
  ASSERT_TRUE(start().empty());
  // The copy is taken after the start, so anything the start itself wrote does not count as a
  // change.
  const std::string before = readFile("control");
  app_->runAction("sysvarf", "System Variables");
  shell::SysvarfForm* f = app_->mainWindow()->findChild<shell::SysvarfForm*>();
  ASSERT_NE(f, nullptr);
  auto* location = qobject_cast<QLineEdit*>(f->control("mcfi1"));
  location->setText("nowhere");
  // This recorder answers No to the question that confirm() raises.
  uitest::BoxRecorder no(QMessageBox::No);
  f->confirm();
  ASSERT_EQ(no.seen.size(), 1u);
  // The entry was typed as "nowhere"; the question already shows it with the separator added.
  EXPECT_EQ(no.seen[0].text, "The Data Location nowhere/ does not exist. Save it all the same?");
  EXPECT_EQ(readFile("control"), before);  // nothing saved
  EXPECT_TRUE(f->isVisible());
  // Focus may return only after pending events have run, so the test pumps them until the location
  // field has it.
  EXPECT_TRUE(uitest::pumpUntil([&] { return QApplication::focusWidget() == location; }));
  f->abort();
}

}  // namespace
