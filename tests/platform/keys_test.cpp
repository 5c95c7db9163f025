// Key stuffing and the F10/F11 mappings; ALT+F1 ends the program at once.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "platform/key_stuffing.h"
#include "platform/message_window.h"
#include "platform/quit_key.h"
#include "platform/widget_user_io.h"
#include "support/qt/ui_helpers.h"

namespace {

// Records the keys a box receives.
class KeyLog : public QLineEdit {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Control) keys.push_back(e->key());
    QLineEdit::keyPressEvent(e);
  }
};

// A mapped key is posted, so it arrives a turn of the event loop later: type one key at a time.
void type(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(w, key, mods);
  QTest::qWait(5);
}

TEST(KeyMapping, F10AndF11ArriveAsF5AndF6OnceMapped) {
  KeyLog box;
  box.show();
  box.setFocus();
  type(&box, Qt::Key_F10);
  type(&box, Qt::Key_F11);
  EXPECT_EQ(box.keys, (std::vector<int>{Qt::Key_F10, Qt::Key_F11}));  // no mapping yet

  platform::mapF10ToF5();
  box.keys.clear();
  type(&box, Qt::Key_F10);
  type(&box, Qt::Key_F11);
  EXPECT_EQ(box.keys, (std::vector<int>{Qt::Key_F5, Qt::Key_F11}));

  platform::mapF11ToF6();
  box.keys.clear();
  type(&box, Qt::Key_F10);
  type(&box, Qt::Key_F11);
  type(&box, Qt::Key_F10, Qt::ControlModifier);  // only the plain key is mapped
  EXPECT_EQ(box.keys, (std::vector<int>{Qt::Key_F5, Qt::Key_F6, Qt::Key_F10}));

  // The mapping holds in a window made later, for the rest of the run.
  KeyLog other;
  other.show();
  type(&other, Qt::Key_F10);
  EXPECT_EQ(other.keys, (std::vector<int>{Qt::Key_F5}));
  EXPECT_TRUE(platform::f10MapsToF5());
  EXPECT_TRUE(platform::f11MapsToF6());
}

TEST(KeyStuffing, StuffedKeyReachesTheFocusedBoxAsTyped) {
  QWidget window;
  auto* box = new KeyLog;
  box->setParent(&window);
  window.show();
  box->setFocus();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  platform::stuffKey(&window, Qt::Key_X);
  EXPECT_TRUE(box->text().isEmpty());  // posted: arrives when the loop runs
  QTest::qWait(10);
  EXPECT_EQ(box->text(), "x");
}

TEST(KeyStuffing, AltSOpensTheSystemMenu) {
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit");
  QMenu* system = window.menuBar()->addMenu("&System");
  system->addAction("System Variables");
  window.setCentralWidget(new QLineEdit);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  platform::WidgetUserIo io(&window);
  io.stuffKey("ALT+S");
  EXPECT_TRUE(uitest::pumpUntil([&] { return system->isVisible(); }, 2000));
  EXPECT_FALSE(file->isVisible());
  system->hide();
}

TEST(QuitKey, AltF1EndsTheProgramAtOnceEvenInAWait) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::installQuitKey();
        QDialog dialog;
        auto* box = new QLineEdit(&dialog);
        QTimer::singleShot(20, box, [box] {
          // Inside the message window's wait, inside a modal dialog.
          QTimer::singleShot(20, box, [box] { QTest::keyClick(box, Qt::Key_F1, Qt::AltModifier); });
          platform::MessageWindow::instance().showAndWait("Press Y to Confirm");
        });
        dialog.exec();
        std::exit(3);  // not reached when the key works
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
