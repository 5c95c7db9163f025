// The picker windows: the list as the definition says, sort buttons in place and twins, a double
// click or Enter that picks, an empty list that keeps the window open, and the calendars.
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

#include "formbase/grid_model.h"
#include "support/lookup_fixture.h"
#include "lookups/date_picker.h"
#include "lookups/picker_session.h"
#include "lookups/ui/calendar_window.h"
#include "lookups/ui/picker_window.h"
#include "lookups/ui/window_host.h"
#include "support/window_script.h"
#include "support/qt/event_pump.h"
#include "xbase/cursor.h"

namespace {

using lkt::N;
using lkt::S;
using xbase::Value;

// Joins the lookup fixture's tables and variables to a real WindowHost, so openPicker shows actual
// dialogs. Queue one script action per expected window before calling open(): a modal picker does
// not return from open() until it is closed, so nothing placed after the call can act on it.
// Results are captured in locals by the action and checked afterwards.
struct WindowFixture {
  lkt::LookupFixture f;
  lkui::WindowScript script;
  lookups::WindowHost host{nullptr};
  WindowFixture() { f.ctx.host = &host; }
  void open(const char* picker, const std::string& binding) { lookups::openPicker(picker, binding, f.ctx); }
};

// The rows are stored in neither name order nor route order: stored ZED, ALPHA, MID; by name
// ALPHA, MID, ZED; by route MID, ZED, ALPHA. A list that ignored its sort, or used the wrong one,
// would therefore show. Only ZED ROAD has a class, which gives the class column blanks to show as
// well.
void roads(lkt::LookupFixture& f) {
  f.table("rdmast", {{{{"roadname", S("ZED ROAD")}, {"route", S("R1")}, {"class", S("LOCAL")}}},
                     {{{"roadname", S("ALPHA ROAD")}, {"route", S("R2")}}},
                     {{{"roadname", S("MID ROAD")}, {"route", S("R0")}}}});
}

TEST(PickerWindow, TheListShowsTheDefinitionsCaptionHeadingAndColumnsInItsOrderFromTheFirstRow) {
  WindowFixture w;
  roads(w.f);
  w.f.declare("mrdname5");
  QStringList heads, names, classes;
  QString caption, heading;
  int current = -1;
  w.script.actions.push_back([&](QDialog* d) {
    auto* p = static_cast<lookups::PickerWindow*>(d);
    caption = p->windowTitle();
    heading = p->heading()->text();
    heads = lkui::headers(p->list());
    names = lkui::column(p->list(), 0);
    // Column 5 is the last of the six headings, Class. Reading it alongside column 0 shows that a
    // row's values stay together after sorting: LOCAL must land beside ZED ROAD, in the third
    // place.
    classes = lkui::column(p->list(), 5);
    current = p->list()->currentIndex().row();
    EXPECT_TRUE(p->isModal());
    EXPECT_TRUE(p->sortButtons().empty());
    p->reject();
  });
  w.open("getroad", "mrdname5");
  EXPECT_EQ(caption, "Select Road Section");
  EXPECT_EQ(heading, "Select Road Section By Road Name");
  EXPECT_EQ(heads, (QStringList{"Road Name", "Route", "Road Sec.", "From Location", "To Location", "Class"}));
  EXPECT_EQ(names, (QStringList{"ALPHA ROAD", "MID ROAD", "ZED ROAD"}));
  EXPECT_EQ(classes, (QStringList{"", "", "LOCAL"}));
  // Row 0 is ALPHA ROAD, the second record stored, so the window starts at the top of the sorted
  // list and not at the table's first record.
  EXPECT_EQ(current, 0);
  EXPECT_EQ(w.f.text("mrdname5"), "");
}

TEST(PickerWindow, ADoubleClickOrEnterPicksTheRowAndEscOrTheCloseBoxPickNothing) {
  WindowFixture w;
  roads(w.f);
  w.f.declare("mrdname5", S("KEEP"));
  // Starting from KEEP makes an unwanted write visible, even a write of blanks.
  for (lkui::WindowAction none : {lkui::escape(), lkui::closeBox()}) {
    w.script.actions.push_back(none);
    w.open("getroad", "mrdname5");
    EXPECT_EQ(w.f.text("mrdname5"), "KEEP");
  }
  w.script.actions.push_back(lkui::doubleClickRow("MID ROAD"));
  w.open("getroad", "mrdname5");
  // The variable receives the field's padding too: 8 characters of MID ROAD and 24 blanks make 32.
  // The other checks go through text(), which compares without the padding.
  EXPECT_EQ(w.f.value("mrdname5").text, std::string("MID ROAD").append(24, ' '));  // the key at its full width
  w.script.actions.push_back([](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    // From row 0 two Downs reach row 2, which is ZED ROAD in name order.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
  });
  w.open("getroad", "mrdname5");
  EXPECT_EQ(w.f.text("mrdname5"), "ZED ROAD");
  EXPECT_TRUE(w.script.stayedOpen.empty());
}

// Keys as the clerk types them: into whatever holds the keyboard in the picker.
void type(QDialog* d, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // Sending the key to the focused widget, and not straight to the list, is what lets these tests
  // notice a picker that opens with the keyboard on a button. The dialog itself is the fallback
  // when nothing in it has focus.
  QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key(key), mods);
}

// Stored in work order number order, while by road name the order is WO-2 (ALPHA), WO-3 (MID),
// WO-1 (ZED). A sort by road name therefore moves every row.
void workOrders(lkt::LookupFixture& f) {
  f.table("zlog", {{{{"wonumber", S("WO-1")}, {"rdname", S("ZED ROAD")}, {"logno", S("3")}}},
                   {{{"wonumber", S("WO-2")}, {"rdname", S("ALPHA ROAD")}, {"logno", S("1")}}},
                   {{{"wonumber", S("WO-3")}, {"rdname", S("MID ROAD")}, {"logno", S("2")}}}});
}

TEST(PickerWindow, OpensWithTheKeyboardInTheListSoDownDownEnterPicksTheThirdRow) {
  WindowFixture w;
  workOrders(w.f);  // a picker with sort buttons, which come before the list
  w.f.declare("mwonum5", S("KEEP"));
  bool inList = false;
  w.script.actions.push_back([&](QDialog* d) {
    inList = d->focusWidget() == d->findChild<QTableView*>("list");
    type(d, Qt::Key_Down);
    type(d, Qt::Key_Down);
    type(d, Qt::Key_Return);
  });
  w.open("getzlogm", "mwonum5");
  EXPECT_TRUE(inList);
  EXPECT_EQ(w.f.text("mwonum5"), "WO-3");
  // Esc after moving writes nothing.
  w.script.actions.push_back([&](QDialog* d) {
    // One Down leaves WO-1 for WO-2, while the variable still holds WO-3 from the pick before, so
    // a write on Esc would show up as WO-2.
    type(d, Qt::Key_Down);
    type(d, Qt::Key_Escape);
  });
  w.open("getzlogm", "mwonum5");
  EXPECT_EQ(w.f.text("mwonum5"), "WO-3");
  EXPECT_TRUE(w.script.stayedOpen.empty());
}

TEST(PickerWindow, ArrowPageHomeAndEndKeysMoveInTheList) {
  WindowFixture w;
  std::vector<th::RowSpec> rows;
  // Two-digit numbers keep name order equal to number order, so row n is ROAD n, from ROAD 00 at
  // row 0 to ROAD 59 at row 59.
  for (int i = 0; i < 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "ROAD %02d", i);
    rows.push_back({{{"roadname", S(name)}}});
  }
  w.f.table("rdmast", rows);
  w.f.declare("mrdname5");
  struct Step {
    int key;
    bool further;  // the row moved on from where it was (false: back)
    int row;       // -1: wherever the page key took it
  };
  // The steps form a chain, each starting where the one before ended. How far a page goes depends
  // on the window's height, so PageDown is checked only for direction, and PageUp must then come
  // back to row 0.
  const std::vector<Step> steps = {{Qt::Key_End, true, 59}, {Qt::Key_Home, false, 0}, {Qt::Key_PageDown, true, -1},
                                   {Qt::Key_PageUp, false, 0}, {Qt::Key_Down, true, 1}, {Qt::Key_Up, false, 0}};
  std::vector<std::string> wrong;
  w.script.actions.push_back([&](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    for (const Step& s : steps) {
      const int before = list->currentIndex().row();
      type(d, s.key);
      const int now = list->currentIndex().row();
      // A step fails on a wrong exact row, on a move in the wrong direction or no move at all, or
      // when the key took the focus out of the list. Failures are collected so that one run
      // reports them all by key name.
      if ((s.row >= 0 && now != s.row) || (s.further ? now <= before : now >= before) || d->focusWidget() != list)
        wrong.push_back(QKeySequence(s.key).toString().toStdString() + " to row " + std::to_string(now));
    }
    type(d, Qt::Key_End);
    // Key_Enter is the keypad's key; the other tests pick with Key_Return.
    type(d, Qt::Key_Enter);
  });
  w.open("getroad", "mrdname5");
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  EXPECT_EQ(w.f.text("mrdname5"), "ROAD 59");
}

TEST(PickerWindow, TabAndTheAccessKeysReachTheSortButtons) {
  WindowFixture w;
  workOrders(w.f);
  w.f.declare("mwonum5");
  QStringList keys, byRoad;
  QString tabbedTo;
  bool backInList = false;
  w.script.actions.push_back([&](QDialog* d) {
    auto* p = static_cast<lookups::PickerWindow*>(d);
    for (QPushButton* b : p->sortButtons()) keys << QKeySequence::mnemonic(b->text()).toString();
    // Qt delivers access keys only to the active window, so the Alt key below would do nothing
    // without this wait. ASSERT_TRUE returns from the lambda alone; the checks after open() still
    // run.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    type(d, Qt::Key_Tab);
    if (auto* b = qobject_cast<QPushButton*>(d->focusWidget())) tabbedTo = b->text().remove('&');
    type(d, Qt::Key_R, Qt::AltModifier);  // "Road Name"; an access key clicks a moment later
    // The first row changes from WO-1 to WO-2 once the sort is done, which marks the moment when
    // the list can be read.
    testsupport::pumpUntil([&] { return lkui::column(p->list(), 0).front() != "WO-1"; }, 1000);
    byRoad = lkui::column(p->list(), 0);
    // Tab had moved the focus to the Date button, so finding it in the list here is the work of
    // the sort.
    backInList = d->focusWidget() == p->list();
    type(d, Qt::Key_Down);  // the second row of the new order
    type(d, Qt::Key_Return);
  });
  w.open("getzlogm", "mwonum5");
  EXPECT_EQ(keys, (QStringList{"Alt+D", "Alt+R", "Alt+W", "Alt+L"}));
  EXPECT_EQ(tabbedTo, "Date");
  EXPECT_EQ(byRoad, (QStringList{"WO-2", "WO-3", "WO-1"}));
  EXPECT_TRUE(backInList) << "after a sort the keyboard is in the list again";
  EXPECT_EQ(w.f.text("mwonum5"), "WO-3");
}

TEST(PickerWindow, EachColumnIsAsWideAsItsHeadingAndItsWidestValueInView) {
  WindowFixture w;
  w.f.table("moptab", {{{{"opno", S("A")}, {"opcode", N(1)}, {"opdesc", S("SHORT")}, {"f", S("Y")}}},
                       {{{"opno", S("B")}, {"opcode", N(2)}, {"opdesc", S("A MUCH LONGER WORK DESCRIPTION")}, {"f", S("Y")}}}});
  w.f.caller("zlog");
  std::vector<std::string> cut;
  bool inWindow = false;
  w.script.actions.push_back([&](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    int total = 0;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
      const QString head = list->model()->headerData(c, Qt::Horizontal).toString();
      // The width needed is the larger of the heading's own size hint and the widest cell's. With
      // one short and one long description, a width taken from the first row alone would cut the
      // second.
      int needed = list->horizontalHeader()->sectionSizeHint(c);
      for (int r = 0; r < list->model()->rowCount(); ++r)
        needed = std::max(needed, list->sizeHintForIndex(list->model()->index(r, c)).width());
      if (list->columnWidth(c) < needed) cut.push_back(head.toStdString());
      total += list->columnWidth(c);
    }
    // The columns together must fit the visible part of the list, give or take two pixels, and the
    // window must fit the screen, so wide columns may not be bought with sideways scrolling.
    inWindow = total <= list->viewport()->width() + 2 && d->width() <= d->screen()->availableGeometry().width();
    d->reject();
  });
  w.open("getopno", "zlog.opno");
  EXPECT_TRUE(cut.empty()) << cut.front();  // "Operation Code-1" among them, once
  EXPECT_TRUE(inWindow);
}

TEST(PickerWindow, ADoubleClickOnAnEmptyListDoesNothingAndThePickerStaysOpen) {
  WindowFixture w;
  w.f.table("rdmast");
  w.f.caller("zlog", {{"rdname", S("TYPED")}});
  w.script.actions.push_back(lkui::doubleClickEmpty());
  w.open("getroad", "zlog.rdname");
  // The script lists a picker here when it is still open after its action has run.
  EXPECT_EQ(w.script.stayedOpen, (std::vector<std::string>{"getroad"}));
  EXPECT_EQ(w.f.text("zlog.rdname"), "TYPED");
}

TEST(PickerWindow, ASortButtonReordersInPlaceBackAtTheFirstRow) {
  WindowFixture w;
  w.f.table("zlog", {{{{"wonumber", S("WO-1")}, {"rdname", S("ZED ROAD")}, {"logno", S("3")}}},
                     {{{"wonumber", S("WO-2")}, {"rdname", S("ALPHA ROAD")}, {"logno", S("1")}}},
                     {{{"wonumber", S("WO-3")}, {"rdname", S("MID ROAD")}, {"logno", S("2")}}}});
  w.f.declare("mwonum5");
  QStringList before, after;
  int current = -1;
  w.script.actions.push_back([&](QDialog* d) {
    auto* p = static_cast<lookups::PickerWindow*>(d);
    before = lkui::column(p->list(), 0);
    // Moving to WO-3 at row 2 first gives the later check its meaning: keeping the row number
    // would leave 2, following the record would give 1, and only a return to the top gives 0.
    p->list()->setCurrentIndex(p->model()->index(2, 0));
    lkui::pressButton("Road Name", nullptr)(d);
    after = lkui::column(p->list(), 0);
    current = p->list()->currentIndex().row();
    EXPECT_TRUE(p->isVisible());
    lkui::doubleClickRow("WO-3")(d);
  });
  w.open("getzlogm", "mwonum5");
  EXPECT_EQ(before, (QStringList{"WO-1", "WO-2", "WO-3"}));
  EXPECT_EQ(after, (QStringList{"WO-2", "WO-3", "WO-1"}));  // by road name
  EXPECT_EQ(current, 0);
  EXPECT_EQ(w.f.text("mwonum5"), "WO-3");
  // One entry means that the same window was sorted; a twin would add a second name.
  EXPECT_EQ(w.script.shown, (std::vector<std::string>{"getzlogm"}));
}

TEST(PickerWindow, ATwinButtonOpensTheTwinInItsPlaceForTheSameBindingName) {
  WindowFixture w;
  // Code order and description order are opposite here: AAA comes first by code, ASPHALT, which is
  // BBB, first by description.
  w.f.table("moptab", {{{{"opno", S("AAA")}, {"opcode", N(1)}, {"opdesc", S("ZONE")}, {"f", S("Y")}}},
                       {{{"opno", S("BBB")}, {"opcode", N(2)}, {"opdesc", S("ASPHALT")}, {"f", S("Y")}}}});
  w.f.caller("zlog");
  QStringList buttons;
  w.script.actions.push_back([&](QDialog* d) {
    for (QPushButton* b : static_cast<lookups::PickerWindow*>(d)->sortButtons()) buttons << b->text();
    for (QString& b : buttons) b.remove(QLatin1Char('&'));
    lkui::pressButton("Description", nullptr)(d);
  });
  // This action is for the twin. The single open() below uses up both actions, since the twin is
  // shown before that call returns.
  w.script.actions.push_back(lkui::doubleClickRow("ASPHALT"));
  w.open("getopno", "zlog.opno");
  EXPECT_EQ(buttons, (QStringList{"Operation Code 1", "Operation Code-2", "Description"}));
  EXPECT_EQ(w.script.shown, (std::vector<std::string>{"getopno", "getopdsc"}));
  // The twin was given the binding zlog.opno from the first picker, so its pick fills the code and
  // its number in the caller's record.
  EXPECT_EQ(w.f.text("zlog.opno"), "BBB");
  EXPECT_EQ(w.f.text("zlog.opcode"), "2");
}

// The calendar's own view: Enter on the chosen day is its close-up.
void chooseDay(QDialog* d, const QDate& day) {
  auto* cal = static_cast<lookups::CalendarWindow*>(d)->calendar();
  cal->setSelectedDate(day);
  // The key has to go to the day grid inside the calendar widget, because selecting a date alone
  // does not confirm it.
  QTest::keyClick(cal->findChild<QTableView*>(), Qt::Key_Return);
}

TEST(CalendarWindow, GetdateIsModalFromTodayAndWritesTheChosenDayIntoTheField) {
  WindowFixture w;
  w.f.caller("zlog");
  // The calendar takes its target from popfield1, which is why the binding passed to open() is
  // empty.
  w.f.popfield1 = "zlog.date";
  QDate start;
  bool modal = false;
  w.script.actions.push_back([&](QDialog* d) {
    start = static_cast<lookups::CalendarWindow*>(d)->calendar()->selectedDate();
    modal = d->isModal();
    chooseDay(d, QDate(2026, 3, 14));
  });
  w.open("getdate", "");
  EXPECT_EQ(start, QDate::currentDate());
  EXPECT_TRUE(modal);
  EXPECT_EQ(w.f.text("zlog.date"), "20260314");

  w.script.actions.push_back(lkui::escape());
  w.open("getdate", "");
  EXPECT_EQ(w.f.text("zlog.date"), "20260314");
  EXPECT_TRUE(w.script.stayedOpen.empty());  // Esc closed it
}

TEST(CalendarWindow, Getdate2StaysOpenOnTopWithoutWaitingAndWritesTheVariableNamedWhenItOpened) {
  WindowFixture w;
  w.f.declare("mdate5", Value::ofDate(xbase::Date()));
  w.f.declare("edate5", Value::ofDate(xbase::Date()));
  w.f.popfield1 = "mdate5";
  w.script.actions.push_back([](QDialog*) {});  // left open
  w.open("getdate2", "");
  // This calendar does not block, so open() returns at once and events must be pumped until the
  // script has seen the window.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return w.script.shown.size() == 1; }, 1000));
  // A QPointer turns null when its object is destroyed, which lets the last check see the window
  // deleted and not merely hidden.
  QPointer<lookups::CalendarWindow> cal;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<lookups::CalendarWindow*>(t); c && c->isVisible()) cal = c;
  ASSERT_TRUE(cal);
  EXPECT_FALSE(cal->isModal());
  EXPECT_TRUE(cal->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(cal->calendar()->selectedDate(), QDate::currentDate());
  // The target is fixed at opening: the day must still reach mdate5, and edate5 must stay empty,
  // although popfield1 now names edate5.
  w.f.popfield1 = "edate5";  // another lookup meanwhile
  chooseDay(cal, QDate(2026, 7, 4));
  EXPECT_EQ(w.f.text("mdate5"), "20260704");
  EXPECT_EQ(w.f.text("edate5"), "");
  ASSERT_TRUE(testsupport::pumpUntil([&] { return cal.isNull(); }, 1000));  // closed and gone
}

}  // namespace
