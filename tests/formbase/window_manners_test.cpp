// How the program's windows behave among one another: a dialog inside the main window answers
// its own access keys before the menu bar does; a dialog opens centred on its opener and within
// the screen; when it closes, its opener has the keyboard again in the box that had it.
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/rptform.h"
#include "formbase/window_placement.h"

namespace {

// Only the continue and exit buttons are switched on, with texts of the test's own. The ampersand
// in "&Exit" gives the dialog Alt+E, the very key that "&Edit" claims in the menu bar of the test
// below.
formbase::DialogSpec browseLikeSpec() {
  formbase::DialogSpec s;
  s.name = "rptkeys";
  s.caption = "Keys";
  s.heading = "Filter";
  s.variables = {{"mroute5", xbase::Value::character("       ")}};
  s.fields = {formbase::FieldSpec("mroute5", "Route:", formbase::upper()).width(7)};
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.outputs.continueText = "&Browse";
  s.outputs.exitText = "&Exit";
  return s;
}

}  // namespace

// Alt+E is wanted twice here, by the Edit menu and by the dialog's Exit button. The press counts
// as the dialog's when `prtwhere` becomes "Exit", or the dialog is gone, and the menu has not
// dropped down.
TEST(WindowManners, ADialogInsideTheMainWindowTakesItsAccessKeysBeforeTheMenuBar) {
  QMainWindow main;
  QMenu* edit = main.menuBar()->addMenu("&Edit");
  edit->addAction("&Paste");
  auto* mdi = new QMdiArea(&main);
  main.setCentralWidget(mdi);
  main.resize(900, 600);
  for (const bool focusInABox : {true, false}) {
    SCOPED_TRACE(focusInABox ? "the keyboard in a box" : "the keyboard on no box");
    auto* dialog = new formbase::RptForm(browseLikeSpec(), {});
    ASSERT_TRUE(dialog->load());
    QMdiSubWindow* sub = mdi->addSubWindow(dialog);
    sub->show();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    mdi->setActiveSubWindow(sub);
    auto* box = dialog->findChild<QLineEdit*>("MROUTE51");
    ASSERT_TRUE(box);
    box->setFocus();
    // Focus goes to the sub-window itself, so the key press does not start from one of the
    // dialog's boxes; the access key has to be found from outside them.
    if (!focusInABox) sub->setFocus();
    // The dialog may be deleted once Exit has closed it. The guarded pointer turns null then,
    // where a plain one would dangle in the checks below.
    QPointer<formbase::RptForm> alive = dialog;
    // The key goes to whatever holds the focus, as a real one would; the main window stands in
    // when nothing does, since keyClick needs a widget.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_E, Qt::AltModifier);
    // The null test comes first, so `prtwhere` is not read from a deleted dialog.
    ASSERT_TRUE(fbtest::pumpUntil([&] { return !alive || alive->prtwhere == "Exit"; }));
    EXPECT_FALSE(edit->isVisible());
    if (alive) {
      EXPECT_EQ(alive->prtwhere, "Exit");
    }
    delete sub;
  }
}

TEST(WindowManners, ADialogOpensOverItsOpenerWithinTheScreenAndGivesTheKeyboardBack) {
  // Switched on before the first dialog is shown, because the checks below look at where dialogs
  // open and where the focus goes when they close.
  formbase::watchWindowPlacement();
  QWidget opener;
  auto* box = new QVBoxLayout(&opener);
  auto* first = new QLineEdit(&opener);
  auto* second = new QLineEdit(&opener);
  box->addWidget(first);
  box->addWidget(second);
  opener.resize(400, 300);
  opener.move(100, 80);
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
  // The second box takes the focus, not the first, so a return that merely focused the opener's
  // first box would fail below.
  second->setFocus();

  QDialog dialog(&opener);
  dialog.resize(5000, 5000);  // larger than any screen
  QRect shownAt;
  // exec() holds the test in its own event loop until the dialog closes, so the measuring and the
  // closing are queued beforehand. The frame is read while the dialog is still open.
  QTimer::singleShot(50, &dialog, [&] {
    shownAt = dialog.frameGeometry();
    dialog.reject();
  });
  dialog.exec();
  const QRect free = opener.screen()->availableGeometry();
  EXPECT_TRUE(free.contains(shownAt)) << shownAt.x() << "," << shownAt.y() << " " << shownAt.width() << "x"
                                      << shownAt.height();
  // Activation and focus come back through window system events after exec() returns, so they are
  // waited for, up to two seconds.
  ASSERT_TRUE(fbtest::pumpUntil([&] { return second->hasFocus(); }, 2000));
  EXPECT_TRUE(opener.isActiveWindow());

  // A small one stands centred on its opener.
  QDialog small(&opener);
  small.resize(120, 60);
  QTimer::singleShot(50, &small, [&] {
    shownAt = small.geometry();
    small.reject();
  });
  small.exec();
  // Without a frame the opener covers x 100 to 499 and y 80 to 379, so its centre is (299, 229),
  // and the small dialog's may lie at x 289 to 309 and y 189 to 269. The vertical limit is wider
  // because a title bar shifts the contents, measured without their frame, against the opener's
  // framed centre.
  const QPoint centre = opener.frameGeometry().center();
  EXPECT_LE(std::abs(shownAt.center().x() - centre.x()), 10);
  EXPECT_LE(std::abs(shownAt.center().y() - centre.y()), 40);
}
