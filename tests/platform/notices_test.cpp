// Warning notices, message boxes, the data programs' interface and Caps Lock without X.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/caps_lock.h"
#include "platform/message_box.h"
#include "platform/warning_notice.h"
#include "platform/widget_user_io.h"
#include "support/qt/ui_helpers.h"

namespace {

TEST(WarningNotice, EachShowsItsTextTitledWarningWithOrWithoutTheSound) {
  struct Case {
    void (*notice)(QWidget*);
    const char* text;
  };
  const std::vector<Case> cases = {
      {platform::warnemp, "Employee Not Found in Employee File"},
      {platform::warnopcd, "Work Code Not Found in Work Code Table File"},
      {platform::warneqp, "Equipment Not Found in Cost Table or Vehicle Master File"},
      {platform::warnmat, "Material Not Found in Cost Table or KZP Master File"},
      {platform::warndept, "Department Not Found in Department File"},
      {platform::warnvend, "Vendor Not Found in Vendor File"},
      {platform::warndate, "Date is not within pay period"},
      {platform::warnpayt, "Pay Type Not Found in Pay Types File"},
  };
  QTemporaryDir dir;
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());  // no urgent.wav here: silent
  for (bool withSound : {false, true}) {
    if (withSound) {
      // A file that is no sound at all must not stop the notice either.
      QFile f(dir.filePath("urgent.wav"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("not a wave file");
    }
    std::vector<QString> rung, bellWhileShown;
    platform::useBell([&](const QString& sound) { rung.push_back(sound); });
    uitest::when([] { return uitest::activeMessageBox() != nullptr; },
                 [&] { bellWhileShown.push_back(platform::bellSound()); }, 2000);
    uitest::BoxRecorder boxes;
    for (const Case& c : cases) c.notice(nullptr);
    platform::useBell({});
    ASSERT_EQ(boxes.seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      EXPECT_EQ(boxes.seen[i].text, cases[i].text);
      EXPECT_EQ(boxes.seen[i].title, "W A R N I N G");
    }
    // The bell rings urgent.wav once a notice where the file is, and is the default again after.
    const QString wav = QDir(dir.path()).absoluteFilePath("urgent.wav");
    EXPECT_EQ(rung, withSound ? std::vector<QString>(cases.size(), wav) : std::vector<QString>{});
    ASSERT_EQ(bellWhileShown.size(), 1u);
    EXPECT_EQ(bellWhileShown[0], withSound ? wav : QString());
    EXPECT_EQ(platform::bellSound(), QString());
  }
  QDir::setCurrent(old);
}

TEST(MessageBoxes, IconsTitlesAndAnswers) {
  uitest::BoxRecorder yes(QMessageBox::Yes);
  EXPECT_TRUE(platform::askYesNo(nullptr, "Are you sure you want to delete this record?", "Delete Warning"));
  platform::messageBox(nullptr, "Application is already running", "Title", platform::Icon::Stop);
  platform::messageBox(nullptr, "Please Enter a Valid Name of the PDF to Create", "", platform::Icon::Information);
  ASSERT_EQ(yes.seen.size(), 3u);
  EXPECT_EQ(yes.seen[0].icon, QMessageBox::Question);
  EXPECT_EQ(yes.seen[0].title, "Delete Warning");
  EXPECT_EQ(yes.seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(yes.seen[1].title, "Title");
  EXPECT_EQ(yes.seen[2].icon, QMessageBox::Information);
  EXPECT_EQ(yes.seen[2].title, " ");  // a title of one blank
}

TEST(MessageBoxes, NoAnswerAndDefaultButton) {
  {
    uitest::BoxRecorder no(QMessageBox::No);
    EXPECT_FALSE(platform::askYesNo(nullptr, "Continue?", "T"));
  }
  // Enter takes the preselected button: No unless asked otherwise.
  for (bool defaultNo : {true, false}) {
    uitest::when([] { return uitest::activeMessageBox() != nullptr; },
                 [] { QTest::keyClick(uitest::activeMessageBox(), Qt::Key_Return); });
    EXPECT_EQ(platform::askYesNo(nullptr, "Continue?", "T", platform::Icon::Question, defaultNo), !defaultNo);
  }
}

TEST(WidgetUserIo, CarriesTextsAndAnswers) {
  QWidget window;
  platform::WidgetUserIo io(&window);
  uitest::MessageRecorder messages(Qt::Key_Y);
  io.show("Indexing Callward File");
  EXPECT_EQ(io.showAndWait("Press Y to Confirm"), "y");
  io.clear();
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Indexing Callward File", "Press Y to Confirm"}));
  uitest::BoxRecorder boxes(QMessageBox::Yes);
  io.message("Indexing completed", "Title", app_core::Icon::Information);
  EXPECT_TRUE(io.askYesNo("Proceed?", " ", app_core::Icon::Question, true));
  ASSERT_EQ(boxes.seen.size(), 2u) << boxes.seen[0].text.toStdString();
  EXPECT_EQ(boxes.seen[0].text, "Indexing completed");
  // Texts quoting table data are code page 1252 bytes, whose 0x80..0x9F are letters, not controls.
  io.message("\x93" "Caf\xe9\x94 \x80" "5", "T", app_core::Icon::None);
  ASSERT_EQ(boxes.seen.size(), 3u);
  EXPECT_EQ(boxes.seen[2].text, QString::fromUtf8("\u201CCaf\u00E9\u201D \u20AC" "5"));
}

TEST(CapsLock, LeftAloneWithoutAnXDisplay) {
  // The tests run on the offscreen platform: the keyboard is never touched.
  EXPECT_FALSE(platform::setCapsLock(true));
  EXPECT_FALSE(platform::setCapsLock(false));
}

TEST(CapsLock, StateFoundAtStartIsPutBackAtExit) {
  for (bool found : {false, true}) {
    bool lock = found;
    int sets = 0;
    platform::useCapsLockKeyboard({[&] { return std::optional<bool>(lock); }, [&](bool on) {
                                     lock = on;
                                     ++sets;
                                     return true;
                                   }});
    platform::rememberCapsLock();
    platform::setCapsLock(!found);  // Confirm in System Variables switched it
    platform::restoreCapsLock();
    EXPECT_EQ(lock, found);
    EXPECT_EQ(sets, 2);
    platform::restoreCapsLock();  // as it was: left alone
    EXPECT_EQ(sets, 2);
  }
  // A keyboard whose state cannot be read is left alone.
  int sets = 0;
  platform::useCapsLockKeyboard({[] { return std::optional<bool>(); }, [&](bool) { return ++sets, true; }});
  platform::rememberCapsLock();
  platform::restoreCapsLock();
  EXPECT_EQ(sets, 0);
  platform::useCapsLockKeyboard({});
}

}  // namespace
