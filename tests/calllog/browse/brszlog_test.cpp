// `brszlog` on a fixture log: its boxes and buttons, Browse at the defaults (every call, those
// beyond the default bounds and a blank one included), the grid reading only the rows it shows,
// Ctrl+W, Esc and F1 while shown.
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "support/browse_grid_support.h"
#include "calllog/browse/brszlog_browse.h"
#include "calllog/browse/registrations.h"
#include "calllog/kept_sort_order.h"
#include "formbase/core/registry.h"
#include "formbase/core/variables.h"
#include "support/qt/event_pump.h"

using namespace calllogtest;
using browsetest::button;
using browsetest::columnOf;

namespace {

// Supplies the log, its options and the variables for a form. The context points at vars, so the
// fixture must be declared before the form and outlive it. The five fixed calls are records 1 to
// 5, and several tests address them by record number.
struct BrowseFolder : LogFolder {
  testsupport::TempFolder program{"cw_prog"};
  formbase::Variables vars;
  explicit BrowseFolder(int blankCalls = 0) {
    // The kept layouts go to this folder's settings, not the user's, nor another test process's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(program.str()));
    std::vector<th::RowSpec> rows = {{{{"logno", S("1")}, {"route", S("~TILDE")}}},
                                     {{{"logno", S("2")}, {"route", S("M-12")}}},
                                     {{{"logno", S("3")}}},  // every field blank, every date empty
                                     {{{"logno", S("4")}, {"lname", S("\xC9l\xE9onore")}}},  // "É" sorts above "Z"
                                     {{{"logno", S("5")}, {"opno", S("A01")}, {"opcode", th::N(-5)}}}};
    // Added after the fixed calls, so those keep their record numbers. The numbers start at 100:
    // 2000 blank calls run from "100" to "2099".
    for (int i = 0; i < blankCalls; ++i) rows.push_back({{{"logno", S(std::to_string(100 + i))}}});
    make("zlog", rows);
    make("zlogopt", {{{{"sortby", S("Log Number")}}}});
  }
  // Leaves the session unset; the tests reach the log through the form's log() or by opening the
  // table again.
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data();
    c.programFolder = program.str();
    c.variables = &vars;
    return c;
  }
};

std::vector<std::string> lognos(const formbase::GridModel& m) { return browsetest::column(m, "Log #"); }

// Gives false without showing the form when it refuses to load.
bool loadAndShow(calllog::BrszlogBrowse& form) {
  if (!form.load()) return false;
  form.show();
  return true;
}

// Presses Browse and waits for the window; null when none was shown.
QPointer<formbase::BrowseWindow> browse(calllog::BrszlogBrowse& form) {
  // The pointer is fetched after the click, as each Browse may replace the window. It turns null
  // once the window is destroyed, which the tests use to wait for the end of a close.
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  QPointer<formbase::BrowseWindow> w = form.browseWindow();
  if (!testsupport::pumpUntil([&] { return w && w->isVisible(); })) return nullptr;
  return w;
}

}  // namespace

TEST(Brszlog, BrowseAtTheDefaultsShowsEveryCall) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(form.windowTitle(), "Select Records to Display and Sort Order");
  ASSERT_TRUE(button(&form, "cmdContinue") && button(&form, "cmdExit"));
  EXPECT_EQ(button(&form, "cmdContinue")->text(), "&Browse");
  EXPECT_EQ(button(&form, "cmdExit")->text(), "&Exit");
  // The short name must stay unset while the full one holds the default upper bound.
  EXPECT_EQ(f.vars.get("eprior9") ? 1 : 0, 0);  // the variables carry the Part's stems only
  EXPECT_EQ(xbase::rtrim(f.vars.get("epriority9")->text), std::string(15, 'Z'));
  EXPECT_EQ(form.sortLabel(), "Log Number");

  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  formbase::BrowseWindow* w = form.browseWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return w->isVisible(); }));
  // Calls 1 and 4 hold text that sorts above a bound of Z's and call 5 a negative number, yet all
  // are listed: a bound left at its default filters nothing out.
  EXPECT_EQ(lognos(*w->model()), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_TRUE(form.isVisible());  // the form stays open for another Browse
  // For a look: the form and the window as drawn.
  EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::picturePath("brszlog.png"))));
  EXPECT_TRUE(w->grab().save(QString::fromStdString(testsupport::picturePath("brszlog_browse.png"))));
}

TEST(Brszlog, ATypedBoundFiltersAsTheIndexOrders) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  // Set after the form is loaded, so that the values replace the defaults already in the
  // variables. The first bound removes call 4, whose name starts with byte C9 against 5A for "Z";
  // the second removes call 5. Calls with blank fields stay.
  f.vars.set("elname9", xbase::Value::character("ZZZ"));  // "É" sorts above it
  f.vars.set("mopcode9", xbase::Value::numeric(-1));      // -5 lies below it
  QPointer<formbase::BrowseWindow> w = browse(form);
  ASSERT_TRUE(w);
  EXPECT_EQ(lognos(*w->model()), (std::vector<std::string>{"1", "2", "3"}));
}

// The From boxes under "From" and the To boxes in one column under "To"; the work code's number
// part beside its first part on each side.
static void expectFromToColumns(QWidget& form, const QString& from, const QString& to) {
  // Positions are taken relative to the form, so controls inside different containers can be
  // compared. A missing control gives -1.
  auto x = [&](const char* name) {
    QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name));
    return w ? w->mapTo(&form, QPoint(0, 0)).x() : -1;
  };
  auto* fromHeading = form.findChild<QLabel*>("HEADINGMROUTE91");
  auto* toHeading = form.findChild<QLabel*>("HEADINGEROUTE91");
  // A failed ASSERT returns from this helper alone; the calling test carries on.
  ASSERT_TRUE(fromHeading && toHeading);
  EXPECT_EQ(fromHeading->text(), from);
  EXPECT_EQ(toHeading->text(), to);
  EXPECT_EQ(x("HEADINGMROUTE91"), x("MROUTE91"));
  EXPECT_EQ(x("HEADINGEROUTE91"), x("EROUTE91"));
  for (const char* box : {"ERDNAME91", "ETWP91", "EDATEC91", "ECNAME91", "EOPNO91", "ELOGNO91"}) {
    SCOPED_TRACE(box);
    EXPECT_EQ(x(box), x("EROUTE91"));
  }
  // The From side's number box must stand right of its first part and still end up left of the To
  // column.
  EXPECT_GT(x("MOPCODE91"), x("MOPNO91"));
  EXPECT_LT(x("MOPCODE91"), x("EOPNO91"));
  EXPECT_GT(x("EOPCODE91"), x("EOPNO91"));
}

TEST(Brszlog, TheRangesStandUnderFromAndToAndTheWindowShowsTheCaptionsAndOneLineARow) {
  BrowseFolder f;
  // Replaces the fixture's log, and has to come before the form opens it. The line break in the
  // notes is what the one-line check below depends on.
  f.make("zlog", {{{{"logno", S("1")}, {"loccode", S("CR101  001")}, {"notes", S("Pothole\nnear the bridge")}}}});
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  expectFromToColumns(form, "From", "To");

  QPointer<formbase::BrowseWindow> w = browse(form);
  ASSERT_TRUE(w);
  const formbase::GridModel& m = *w->model();
  for (const char* caption : {"Log #", "Road Sec", "Assign To", "Work/Cell", "Message"})
    EXPECT_GE(columnOf(m, caption), 0) << caption;
  // The heading must be the caption and not the field's name; -1 means no such column.
  EXPECT_EQ(columnOf(m, "LOGNO"), -1);
  // The line break is shown as a blank, which keeps the call on one line.
  EXPECT_EQ(browsetest::column(m, "Message"), std::vector<std::string>{"Pothole near the bridge"});
  EXPECT_FALSE(w->grid()->wordWrap());
  w->close();
}

TEST(Brszlog, CtrlWLeavesTheLogOnTheCurrentCallAndEscClosesWithoutAChoice) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  QPointer<formbase::BrowseWindow> w = browse(form);
  ASSERT_TRUE(w);
  w->activateWindow();
  // Goes by record number, so the test does not depend on where the sort order puts call 3.
  w->grid()->setCurrentIndex(w->model()->index(w->model()->rowOf(3), 0));
  formbase::ClosingKey seen = formbase::ClosingKey::None;
  QObject::connect(w, &formbase::BrowseWindow::closedWith, [&](formbase::ClosingKey k) { seen = k; });
  QTest::keyClick(w->grid(), Qt::Key_W, Qt::ControlModifier);
  // The signal has already arrived when keyClick returns, but the window goes later, through the
  // event loop; hence the wait before the log is read.
  EXPECT_EQ(seen, formbase::ClosingKey::CtrlW);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
  EXPECT_EQ(xbase::rtrim(form.log().text("logno").bytes), "3");

  w = browse(form);
  ASSERT_TRUE(w);
  // The first window took its connection with it, so the new window needs its own. seen still
  // holds CtrlW here, and the check for Esc shows that it was set again.
  QObject::connect(w, &formbase::BrowseWindow::closedWith, [&](formbase::ClosingKey k) { seen = k; });
  QTest::keyClick(w->grid(), Qt::Key_Escape);
  EXPECT_EQ(seen, formbase::ClosingKey::Esc);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
  EXPECT_TRUE(form.isVisible());
}

TEST(Brszlog, F1RunsOnTheCurrentCallOnlyWhileTheWindowIsShown) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(form.load());
  std::vector<std::string> ran;
  // Notes the call the log stands on at each F1, so the test can check both how often the handler
  // ran and on which record.
  form.setF1([&](xbase::Cursor& log) { ran.push_back(xbase::rtrim(log.text("logno").bytes)); });
  form.show();
  // The form is visible but no browse window is, so the key must do nothing.
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_TRUE(ran.empty());
  QPointer<formbase::BrowseWindow> w = browse(form);
  ASSERT_TRUE(w);
  w->activateWindow();
  // Waits until the window is active, so that F1 goes to it and not to the form.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return w->isActiveWindow(); }));
  w->grid()->setCurrentIndex(w->model()->index(w->model()->rowOf(3), 0));
  QTest::keyClick(w->grid(), Qt::Key_F1);
  EXPECT_EQ(ran, (std::vector<std::string>{"3"}));
  QTest::keyClick(w->grid(), Qt::Key_Escape);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
  // The handler is still set, but the window is gone; the count must stay at 1.
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(ran.size(), 1u);
}

TEST(Brszlog, TheGridReadsOnlyThePagesItShows) {
  BrowseFolder f(2000);
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  formbase::BrowseWindow* w = form.browseWindow();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return w->isVisible(); }));
  // Gives the grid time to paint and to ask for the rows in view before the pages are counted.
  testsupport::pump(50);
  // The model reports far more rows than it has read, so the small page count below is not just
  // the result of a short list.
  EXPECT_GT(w->model()->rowCount(), 1000);
  EXPECT_LE(w->model()->cachedPages(), 3u);  // 2000 calls are 32 pages
}

TEST(Brszlog, FileMenuBarOpensTheFormModeless) {
  BrowseFolder f;
  formbase::Registry r;
  calllog::browse::registerAll(r);
  ASSERT_TRUE(r.has("brszlog"));
  QWidget* shown = nullptr;
  formbase::LaunchContext c;
  c.form = f.context();
  // The launcher hands the form to this callback instead of showing it, which lets the test take
  // hold of it.
  c.show = [&](QWidget* w) { shown = w; };
  (*r.find("brszlog"))(c);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->objectName(), "brszlog");
  // Nothing else deletes the form here, and it must go before the fixture whose variables it was
  // given.
  delete shown;
}

TEST(Brszlog, TheDialogsAnswerCommitsOrRevertsTheChosenCall) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(form.load());
  bool answer = false;
  int opened = 0;
  // Writes to the chosen call and then returns the answer: true has the form commit the change,
  // false has it revert. opened counts the choices made.
  form.setEditDialog([&](xbase::Cursor& log) {
    ++opened;
    log.replace("route", xbase::Value::character(answer ? "KEPT" : "DROPPED"));
    return answer;
  });
  form.show();
  // A second Browse replaces the window without choosing from it.
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  // Follows at once, before events are pumped, so the first window is replaced while still new.
  // Replacing it must not open the dialog.
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  testsupport::pump();
  EXPECT_EQ(opened, 0);
  // A plain close, without Ctrl+W or Esc, counts as a choice and opens the dialog once.
  form.browseWindow()->close();
  testsupport::pump();
  EXPECT_EQ(opened, 1);
  // Chooses record 3, whose route is blank at the start, and closes with Ctrl+W. The ASSERTs
  // inside return from the lambda, not from the test.
  auto chooseSecondRow = [&] {
    QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
    QPointer<formbase::BrowseWindow> w = form.browseWindow();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return w && w->isVisible(); }));
    w->grid()->setCurrentIndex(w->model()->index(w->model()->rowOf(3), 0));
    QTest::keyClick(w->grid(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
  };
  // Opens the table afresh, so it sees what was committed and not what the form's cursor still
  // buffers.
  auto stored = [&] {
    auto c = th::openRead(f.path("zlog"));
    c->gotoRecord(3);
    return xbase::rtrim(c->text("route").bytes);
  };
  chooseSecondRow();
  EXPECT_EQ(stored(), "");
  answer = true;
  chooseSecondRow();
  EXPECT_EQ(stored(), "KEPT");
  // One plain close and two choices with Ctrl+W; the replaced window adds nothing.
  EXPECT_EQ(opened, 3);
}

TEST(Brszlog, TheChosenSortLabelIsKeptForTheNextOpeningAndTheOtherListsLabelOrdersByLogNumber) {
  BrowseFolder f;
  {
    calllog::BrszlogBrowse form(f.context());
    ASSERT_TRUE(form.load());
    form.show();
    auto* list = form.findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    list->setCurrentText("Route");
    QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
    // The label picked in the list decides the log's order as soon as Browse is pressed.
    EXPECT_EQ(form.log().order(), "route");
  }
  EXPECT_EQ(calllog::keptSortLabel(f.data()), "Route");
  // Starts with empty variables, so the label can only come from the kept option and not from what
  // the last form left behind.
  f.vars = formbase::Variables();
  {
    calllog::BrszlogBrowse form(f.context());
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.sortLabel(), "Route");
  }
  // This label is missing from this form's list, so the form must fall back to "Log Number"
  // instead of showing it.
  ASSERT_TRUE(calllog::keepSortLabel(f.data(), "Work Phone"));  // as the filter browse stores it
  f.vars = formbase::Variables();
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.sortLabel(), "Log Number");
}

TEST(Brszlog, TheColumnLayoutIsKeptUnderZlogForTheNextWindow) {
  BrowseFolder f;
  calllog::BrszlogBrowse form(f.context());
  ASSERT_TRUE(loadAndShow(form));
  QPointer<formbase::BrowseWindow> w = browse(form);
  ASSERT_TRUE(w);
  // moveSection takes visual positions, while resizeSection and the two checks below take logical
  // columns. The first column moves to the fourth place, and the second becomes 211 wide wherever
  // it then stands.
  w->grid()->horizontalHeader()->moveSection(0, 3);
  w->grid()->horizontalHeader()->resizeSection(1, 211);
  // Esc chooses no call, but the layout must be kept all the same. The wait makes sure that the
  // next Browse builds a new window, which has to read the layout back.
  QTest::keyClick(w->grid(), Qt::Key_Escape);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
  w = browse(form);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->grid()->horizontalHeader()->visualIndex(0), 3);
  EXPECT_EQ(w->grid()->horizontalHeader()->sectionSize(1), 211);
  QTest::keyClick(w->grid(), Qt::Key_Escape);
}
