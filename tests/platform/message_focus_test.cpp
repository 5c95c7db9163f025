// Where the keyboard goes around the message window: a passing text leaves it with the focused
// box, a wait takes it for itself (the answering key, press and release, reaches nothing else)
// and gives it back to the box it came from.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/message_window.h"
#include "support/qt/ui_helpers.h"

using platform::MessageWindow;

namespace {

// A key press and release whose release the box counts.
class ReleaseCounter : public QLineEdit {
 public:
  int releases = 0;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override {
    ++releases;
    QLineEdit::keyReleaseEvent(e);
  }
};

class MessageFocus : public testing::Test {
 protected:
  void SetUp() override {
    MessageWindow::instance();  // the program makes it at start, before the first key
    auto* layout = new QVBoxLayout(&window_);
    first_ = new ReleaseCounter;
    second_ = new ReleaseCounter;
    layout->addWidget(first_);
    layout->addWidget(second_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    first_->setFocus();
    ASSERT_TRUE(uitest::pumpUntil([&] { return QApplication::focusWidget() == first_; }));
  }
  void TearDown() override { MessageWindow::instance().clear(); }
  // Types into whatever has the keyboard's focus, as a user's keys arrive.
  static void typeAtFocus(const QString& text) {
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  QWidget window_;
  ReleaseCounter* first_ = nullptr;
  ReleaseCounter* second_ = nullptr;
};

TEST_F(MessageFocus, PassingTextLeavesEveryKeyToTheFocusedBox) {
  MessageWindow::instance().show("Sorry - incorrect password");
  QTest::qWait(20);
  EXPECT_EQ(QApplication::focusWidget(), first_);
  EXPECT_EQ(QApplication::activeWindow(), &window_);
  typeAtFocus("SECRET1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(first_->text(), "SECRET");
  QTest::qWait(10);
  EXPECT_FALSE(MessageWindow::instance().isVisible());  // the first key took the text away
}

TEST_F(MessageFocus, TextThatAKeyBringsUpStaysUntilTheNextKey) {
  QObject::connect(first_, &QLineEdit::returnPressed, first_,
                   [] { MessageWindow::instance().show("Sorry - incorrect password"); });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(20);
  EXPECT_EQ(MessageWindow::instance().text(), "Sorry - incorrect password");
  typeAtFocus("S");
  QTest::qWait(20);
  EXPECT_EQ(MessageWindow::instance().text(), QString());
  EXPECT_EQ(first_->text(), "S");
}

TEST_F(MessageFocus, WaitTakesTheKeyboardAndGivesItBack) {
  QWidget* focusDuringWait = nullptr;
  QTimer::singleShot(30, &window_, [&] {
    focusDuringWait = QApplication::focusWidget();
    QTest::keyClick(QApplication::focusWidget(), 'y');
  });
  EXPECT_EQ(MessageWindow::instance().showAndWait("Press Y to Confirm"), "y");
  EXPECT_EQ(focusDuringWait, &MessageWindow::instance());
  // Neither the press nor the release of the answer reached a box.
  EXPECT_EQ(first_->text(), "");
  EXPECT_EQ(second_->text(), "");
  EXPECT_EQ(first_->releases, 0);
  ASSERT_TRUE(uitest::pumpUntil([&] { return QApplication::focusWidget() == first_; }, 2000));
  typeAtFocus("ab");
  EXPECT_EQ(first_->text(), "ab");  // the next keys are the box's again
  EXPECT_EQ(first_->releases, 2);
}

}  // namespace
