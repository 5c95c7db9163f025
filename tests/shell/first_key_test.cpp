// After a passing message the user's next keys reach the box that has the focus: the password
// gate's second try, and Last Log Number after its refusal. Keys are typed where the keyboard's
// focus is, as a user's keys arrive, not sent to a chosen box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "support/qt/ui_helpers.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/password.h"
#include "shell/password_dialog.h"
#include "shell/startup.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"

namespace {

void typeAtFocus(const QString& text) {
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

class FirstKey : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY\"\n");
    makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-00017"}});
    makeOneRecordTable("data", "zlogopt", {{"sortby", "Log Number"}});
  }
};

TEST_F(FirstKey, RightPasswordOnTheSecondTryGetsIn) {
  ASSERT_TRUE(shell::writePasswordFile(shell::kPasswordFile, "SECRET1").isEmpty());
  uitest::MessageRecorder messages;
  messages.answer = false;  // the user types nothing but the passwords
  auto openings = std::make_shared<int>(0);
  // Each opening: wait until its box has the focus, then type at the focus.
  auto* timer = new QTimer(qApp);
  auto last = std::make_shared<QPointer<QWidget>>();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, openings, last] {
    auto* dialog = qobject_cast<shell::PasswordDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == last->data() || QApplication::focusWidget() != dialog->entry()) return;
    *last = dialog;
    if ((*openings)++ >= 2) return timer->deleteLater();
    typeAtFocus(*openings == 1 ? "WRONG" : "SECRET1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  timer->start(5);
  int exitCode = -1;
  std::unique_ptr<shell::Application> app = shell::startApplication({.splashMs = 0}, exitCode);
  ASSERT_NE(app, nullptr) << "the right password on the second try was refused";
  EXPECT_EQ(*openings, 2);
  EXPECT_EQ(messages.shown, (std::vector<QString>{"Sorry - incorrect password"}));
  delete timer;
}

TEST_F(FirstKey, LastLogNumberTakesTheKeysAfterItsRefusal) {
  std::unique_ptr<shell::Application> app = shownApplication();
  app->runAction("sysvarf", "System Variables");
  shell::SysvarfForm* f = app->mainWindow()->findChild<shell::SysvarfForm*>();
  ASSERT_NE(f, nullptr);
  auto* logno = qobject_cast<QLineEdit*>(f->control("znumber.logno"));
  logno->setFocus();
  ASSERT_TRUE(uitest::pumpUntil([&] { return QApplication::focusWidget() == logno; }));
  uitest::MessageRecorder messages;
  messages.answer = false;
  struct Case {
    const char* name;
    std::function<void()> keys;
    QString left;
  };
  const std::vector<Case> cases = {
      {"digits", [] { typeAtFocus("78"); }, "078"},
      {"Backspace", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); }, ""},
      {"Ctrl+A then a digit",
       [] {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
         typeAtFocus("5");
       },
       "5"},
  };
  for (const Case& c : cases) {
    messages.shown.clear();
    logno->setText("0");
    logno->end(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(uitest::pumpUntil([&] { return !messages.shown.empty() && QApplication::focusWidget() == logno; }))
        << c.name;
    EXPECT_EQ(messages.shown.front(), "Log Number must be larger than ZERO");
    c.keys();
    EXPECT_EQ(logno->text(), c.left) << c.name;
  }
  f->abort();
}

}  // namespace
