// The status bars: a box's status text shows word for word in its window's bar while it has the
// focus, an entry form inside the main window using the main window's bar and a dialog its own;
// a button's text while the pointer is over it; a box without a text leaves the bar empty.
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/rptform.h"
#include "formbase/status_line.h"
#include "formbase/core/variables.h"

using fbtest::RoadsFolder;
using formbase::StatusLine;

namespace {

const QString kPick = QStringLiteral("Press F10 or RIGHT MOUSE CLICK to select ");

void focusOn(QWidget* w) {
  w->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
  w->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(fbtest::pumpUntil([w] { return w->hasFocus(); }, 2000));
}

QString lineText(const QWidget* w) {
  const StatusLine* line = formbase::statusLineOf(w);
  return line ? line->text() : QStringLiteral("<no status bar>");
}

// A selection dialog with a range box that has a picker and one that has none.
formbase::DialogSpec selectionSpec() {
  formbase::DialogSpec s;
  s.name = "rptstatus";
  s.caption = "Status Texts";
  s.heading = "Print Where?";
  s.variables = {{"mroute5", xbase::Value::character("       ")}, {"eroute5", xbase::Value::character("ZZZZZZZ")}};
  s.fields = {formbase::FieldSpec("mroute5", "From:", formbase::upper().picker("Press F10 or RIGHT MOUSE CLICK to Select"))
                  .width(7),
              formbase::FieldSpec("eroute5", "To:", formbase::upper()).width(7)};
  s.outputs.createFile = true;
  s.outputs.pdfBox = true;
  return s;
}

}  // namespace

TEST(StatusLine, AnEntryFormInTheMainWindowSpeaksInTheMainWindowsBar) {
  RoadsFolder f;
  QMainWindow main;
  StatusLine* mainLine = formbase::addStatusLine(&main);
  auto* mdi = new QMdiArea(&main);
  main.setCentralWidget(mdi);
  auto* form = new fbtest::RoadForm(f.dir);
  ASSERT_TRUE(form->load());
  mdi->addSubWindow(form)->show();
  main.resize(1000, 700);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

  // The form's own bar stands aside for the main window's.
  EXPECT_EQ(formbase::statusLineOf(form->box("ROUTE1")), mainLine);
  struct Case {
    const char* box;
    QString text;
  };
  for (const Case& c : {Case{"ROUTE1", kPick}, Case{"TWP1", QStringLiteral("Township")}, Case{"LOCCODE1", QString()},
                        Case{"ROADNAME1", kPick}}) {
    SCOPED_TRACE(c.box);
    focusOn(form->box(c.box));
    EXPECT_EQ(mainLine->text(), c.text);
  }
}

TEST(StatusLine, ADialogOfItsOwnHasItsOwnBarForBoxesAndButtons) {
  formbase::RptForm dialog(selectionSpec(), {});
  ASSERT_TRUE(dialog.load());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  StatusLine* line = dialog.findChild<StatusLine*>();
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->isVisible());

  auto* from = dialog.findChild<QLineEdit*>("MROUTE51");
  auto* to = dialog.findChild<QLineEdit*>("EROUTE51");
  ASSERT_TRUE(from && to);
  focusOn(from);
  EXPECT_EQ(lineText(from), "Press F10 or RIGHT MOUSE CLICK to Select");
  // A box without a text says nothing: the last box's text does not linger.
  focusOn(to);
  EXPECT_EQ(line->text(), "");

  // A button speaks while the pointer is over it, and the focused box again once it has left.
  QPushButton* create = dialog.outputButton("PDF");
  ASSERT_TRUE(create);
  focusOn(from);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(create, &enter);
  EXPECT_EQ(line->text(), "Runs the Report");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(create, &leave);
  EXPECT_EQ(line->text(), "Press F10 or RIGHT MOUSE CLICK to Select");
  // And while it has the focus.
  focusOn(create);
  EXPECT_EQ(line->text(), "Runs the Report");
}

TEST(StatusLine, AFormMadeAWindowOfItsOwnTakesItsBarBack) {
  RoadsFolder f;
  QWidget owner;
  fbtest::RoadForm form(f.dir);
  form.setParent(&owner);
  ASSERT_TRUE(form.load());
  StatusLine* own = form.findChild<StatusLine*>();
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->isHidden());  // a part of another window
  form.setWindowFlags(Qt::Window);
  EXPECT_FALSE(own->isHidden());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  focusOn(form.box("ROUTE1"));
  EXPECT_EQ(own->text(), kPick);
}
