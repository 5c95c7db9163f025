// The message window: waits answered by keys typed anywhere, texts replaced, shortcuts held off
// while it waits.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include "platform/message_window.h"
#include "support/qt/ui_helpers.h"

using platform::MessageWindow;

namespace {

struct KeyCase {
  char ch;          // a character typed, or 0 for `key`
  Qt::Key key;
  QString expected;
};

TEST(MessageWindow, WaitReturnsTheKeyTypedInAnyWidget) {
  QLineEdit edit;
  edit.show();
  const std::vector<KeyCase> cases = {
      {'y', Qt::Key_unknown, "y"},         {'Y', Qt::Key_unknown, "Y"},
      {0, Qt::Key_Escape, "\x1b"},        {0, Qt::Key_Return, "\r"},
      {0, Qt::Key_F2, ""},
  };
  for (const KeyCase& c : cases) {
    QTimer::singleShot(20, &edit, [&] {
      if (c.ch)
        QTest::keyClick(&edit, c.ch);
      else
        QTest::keyClick(&edit, c.key);
    });
    const QString got = MessageWindow::instance().showAndWait("Press Y to Confirm");
    EXPECT_EQ(got, c.expected) << int(c.key) << " " << c.ch;
    EXPECT_FALSE(MessageWindow::instance().isVisible());
  }
  // The answering keys were swallowed: none reached the box.
  EXPECT_TRUE(edit.text().isEmpty());
}

TEST(MessageWindow, ModifierAloneDoesNotAnswerAndClickDoes) {
  QLineEdit edit;
  edit.show();
  QTimer::singleShot(20, &edit, [&] {
    QTest::keyClick(&edit, Qt::Key_Shift);
    EXPECT_TRUE(MessageWindow::instance().isWaiting());
    QTest::mouseClick(&edit, Qt::LeftButton);
  });
  EXPECT_EQ(MessageWindow::instance().showAndWait("Press Any Key"), QString());
}

TEST(MessageWindow, ShortcutDoesNotFireWhileWaiting) {
  QWidget window;
  int fired = 0;
  auto* shortcut = new QShortcut(QKeySequence("Ctrl+K"), &window);
  QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Outside a wait the shortcut works, so the check below is meaningful.
  QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(fired, 1);
  QTimer::singleShot(20, &window, [&] { QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier); });
  MessageWindow::instance().showAndWait("Press Y to Confirm");
  EXPECT_EQ(fired, 1);
  // The window the wait came from has the keyboard back.
  EXPECT_TRUE(uitest::pumpUntil([&] { return QApplication::activeWindow() == &window; }, 2000));
}

TEST(MessageWindow, TextWithoutWaitIsReplacedAndGoesAtTheNextKey) {
  QLineEdit edit;
  edit.show();
  auto& w = MessageWindow::instance();
  w.show("Indexing Callward File");
  EXPECT_EQ(w.text(), "Indexing Callward File");
  EXPECT_FALSE(w.isWaiting());
  w.show("Indexing Road Master List");
  EXPECT_EQ(w.text(), "Indexing Road Master List");
  QTest::keyClick(&edit, Qt::Key_A);
  QTest::qWait(10);
  EXPECT_EQ(w.text(), QString());
  EXPECT_EQ(edit.text(), "a");  // the key did its own work
}

TEST(MessageWindow, TimedTextStaysItsTimeOrUntilAKey) {
  QElapsedTimer clock;
  clock.start();
  MessageWindow::instance().showFor("GPS Receiver connected", 150);
  EXPECT_GE(clock.elapsed(), 140);
  EXPECT_FALSE(MessageWindow::instance().isVisible());

  QLineEdit edit;
  edit.show();
  QTimer::singleShot(20, &edit, [&] { QTest::keyClick(&edit, Qt::Key_Space); });
  clock.restart();
  MessageWindow::instance().showFor("GPS Receiver connected", 5000);
  EXPECT_LT(clock.elapsed(), 4000);
}

TEST(MessageWindow, AnswerGivenAsTheWaitStartsIsNotLost) {
  // A test (or a stuffed key) may answer from the textShown signal itself, before the loop runs.
  auto& w = MessageWindow::instance();
  auto c = QObject::connect(&w, &MessageWindow::textShown, &w, [&](const QString&, bool waiting) {
    if (waiting) QTest::keyClick(&w, Qt::Key_N);
  });
  EXPECT_EQ(w.showAndWait("Press Y to Confirm"), "n");
  QObject::disconnect(c);
}

}  // namespace
