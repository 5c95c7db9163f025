// The master browse filters: the conditions of "Browse/New Filter" over real road sections, the
// buttons' filter and order on the caller's table, the `dfilter` row written at every close, and
// the work code window's flag rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "support/browse_grid_support.h"
#include "app_core/folder_paths.h"
#include "support/table_helpers.h"
#include "data/filter_expression.h"
#include "data/saved_filter.h"
#include "formbase/core/variables.h"
#include "formbase/core/browse_conditions.h"
#include "masters/browse_filters.h"
#include "data/kept_filter.h"
#include "masters_test_support.h"
#include "xbase/data_session.h"

namespace {

using th::N;
using th::S;
using xbase::Value;

// The tests run the browse filter dialogs for rdmast, zname and moptab against small tables
// written to temporary folders. A spec's ranges become variables, the variables become conditions,
// and KeptFilter puts those on the caller's cursor; the dialog's buttons take the same path and
// also write the `dfilter` row. Tables owns all of that state, and dialog(), press() and
// shownWindow() drive the forms over it, so it has to outlive every form built from it. Results
// are read back from the cursor, from the saved row or from the file on disk. The later tests
// cover activation, F5, the record keys in the browse window and the layout of the boxes.
Value D(int y, int m, int d) { return Value::ofDate(xbase::Date::fromYmd(y, m, d)); }

struct Tables {
  // Members are destroyed in reverse order, so the session with its open tables goes before the
  // two folders that hold the files. The masters lie in data and `dfilter` in program.
  testsupport::TempFolder data{"mbrowse_data"}, program{"mbrowse_prog"};
  xbase::DataSession session;
  formbase::Variables vars;
  data::KeptFilter kept;  // as the entry form keeps it beside its table
  formbase::Registry registry;
  testing_io::RecordingIo messages;  // questions answered Yes
  Tables() {
    messages.yes = true;
    // Eight records, each there for one edge: NEG fails the length condition, ~TILDE RD sorts
    // after any run of Z, "oak ave" tests upper-casing, the quote tests the notation, one name is
    // blank, and B alone has an indate.
    th::makeCatalogueTable(data.str(), "rdmast",
                           {{{{"roadname", S("MAIN ST")}, {"length", N(1)}}},
                            {{{"roadname", S("MAIN")}, {"length", N(2)}}},
                            {{{"roadname", S("~TILDE RD")}, {"length", N(1)}}},
                            {{{"roadname", S("NEG")}, {"length", N(-1)}}},
                            {{{"roadname", S("oak ave")}, {"length", N(1)}}},
                            {{{"roadname", S("A' OR 1")}, {"length", N(1)}}},
                            {{{"length", N(0)}}},  // blank name, no dates
                            {{{"roadname", S("B")}, {"length", N(1)}, {"indate", D(2024, 5, 1)}}}});
    // Stored as SNW, MOW, so that the workcode order, MOW then SNW, can be told from the record
    // order.
    th::makeCatalogueTable(data.str(), "moptab",
                           {{{{"opno", S("SNW")}, {"opdesc", S("PLOW")}}}, {{{"opno", S("MOW")}, {"opdesc", S("CUT")}}}});
    // ZERO is given no vendorno, so it counts as 0 and sits exactly on the limit that NEG, with
    // -1, falls below.
    th::makeCatalogueTable(data.str(), "zname",
                           {{{{"lname", S("NEG")}, {"vendorno", N(-1)}}},
                            {{{"lname", S("ZERO")}, {"hphone", S("330-555-1234")}, {"unit", S("STP")}}},
                            {{{"lname", S("HIGH")}, {"vendorno", N(12)}, {"emp", N(7)}, {"hphone", S("440-555-0000")},
                              {"unit", S("ATP")}}}});
    xbase::OpenOptions o;
    // Table buffering keeps edits pending until a commit, which the test of the refused commit
    // depends on.
    o.buffering = xbase::Buffering::Table;
    session.open(data::joinPath(data.str(), "zname.dbf"), "zname", o);
    session.open(data::joinPath(data.str(), "rdmast.dbf"), "rdmast", o);
    session.open(data::joinPath(data.str(), "moptab.dbf"), "moptab", o);
  }
  // The context carries pointers to this object's members, so a form made from it must be
  // destroyed before the Tables. In the tests the Tables is declared first, which gives that
  // order.
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data.str();
    c.programFolder = program.str();
    c.session = &session;
    c.variables = &vars;
    c.registry = &registry;
    c.io = &messages;
    return c;
  }
  // Tests that expect a saved row call this first, since the dialog does not create the table. The
  // returned path lets them read its columns directly.
  std::string withDfilter() { return th::makeCatalogueTable(program.str(), "dfilter", {}); }
  // Walks the selected work area in its present order and through its present filter, so the
  // caller has to have the right table selected. The cursor is left at end of file.
  std::vector<std::string> names(const char* field = "roadname") {
    std::vector<std::string> out;
    xbase::Cursor& c = *session.selected();
    for (c.first(); !c.eof(); c.skip(1)) out.push_back(xbase::rtrim(c.text(field).bytes));
    return out;
  }
};

TEST(BrowseFilterConditions, RoadBoundsAsTheyFilterTheSections) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> bounds;
    std::vector<std::string> shown;
  } cases[] = {
      {"defaults", {}, {"MAIN ST", "MAIN", "~TILDE RD", "oak ave", "A' OR 1", "", "B"}},
      {"typed defaults", {{"erdname7", S(std::string(32, 'Z'))}, {"eindate7", D(2099, 12, 31)}},
       {"MAIN ST", "MAIN", "~TILDE RD", "oak ave", "A' OR 1", "", "B"}},
      {"To MAIN", {{"erdname7", S("MAIN")}}, {"MAIN", "A' OR 1", "", "B"}},
      {"From MAIN", {{"brdname7", S("MAIN")}}, {"MAIN ST", "MAIN", "~TILDE RD", "oak ave"}},
      {"upper-case bounds", {{"brdname7", S("OAK AVE")}, {"erdname7", S("OAK AVE")}}, {"oak ave"}},
      {"quote and operator", {{"brdname7", S("A' OR 1")}, {"erdname7", S("A' OR 1")}}, {"A' OR 1"}},
      {"To cleared", {{"erdname7", S(std::string(32, ' '))}}, {""}},
      {"To date emptied", {{"eindate7", Value::ofDate({})}}, {"MAIN ST", "MAIN", "~TILDE RD", "oak ave", "A' OR 1", ""}},
      {"From date", {{"bindate7", D(2024, 1, 1)}}, {"B"}},
      {"To date alone", {{"eindate7", D(2024, 12, 31)}}, {"MAIN ST", "MAIN", "~TILDE RD", "oak ave", "A' OR 1", "", "B"}},
  };
  const formbase::BrowseFilterSpec spec = masters::brsroadSpec();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t;
    // The defaults are declared first and the case's bounds written over them, so a bound that a
    // case leaves out keeps the value an untouched box would have.
    for (const auto& r : spec.ranges)
      for (const auto& [name, value] : r.variables()) t.vars.declare(name, value);
    for (const auto& [name, value] : c.bounds) t.vars.set(name, value);
    data::FilterConditions conditions = formbase::newFilterConditions(spec.always, spec.ranges, t.vars);
    // A To name of 32 Z's has to yield no condition at all, not a wide one: '~' sorts after 'Z',
    // so as a real bound it would drop ~TILDE RD. What remains is the length condition alone.
    if (c.bounds.empty() || std::string(c.what) == "typed defaults") {
      ASSERT_EQ(conditions.size(), 1u);
      EXPECT_EQ(conditions[0].field, "length");
    }
    // As saved and read back: the notation of `dfilter` holds every bound as a value.
    auto decoded = data::readFilterExpression(data::filterExpression(conditions));
    // The conditions applied are the decoded ones, so a bound such as A' OR 1 must survive being
    // written as text and read again as one value.
    ASSERT_TRUE(decoded);
    t.session.select("rdmast");
    ASSERT_TRUE(t.kept.set(t.session.cursor("rdmast"), *decoded));
    // With To at MAIN, MAIN passes but the longer MAIN ST does not. A cleared To name is a real
    // bound that only the blank name meets, and an emptied To date likewise drops B, the one
    // record with a date.
    EXPECT_EQ(t.names(), c.shown);
  }
}

TEST(BrowseFilterConditions, ConstituentBoundsAsTheyFilterTheConstituents) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> bounds;
    std::vector<std::string> shown;
  } cases[] = {
      {"defaults", {}, {"ZERO", "HIGH"}},
      {"vendor From 0 and To 0", {{"bsupnum", N(0)}, {"esupnum", N(0)}}, {"ZERO"}},
      {"home phone To", {{"ehome", S("330-555-9999")}}, {"ZERO"}},
      {"employee From", {{"bemp", N(5)}}, {"HIGH"}},
      {"last name pair", {{"blname", S("HIGH")}, {"elname", S("HIGH")}}, {"HIGH"}},
  };
  const formbase::BrowseFilterSpec spec = masters::brsznameSpec();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tables t;
    for (const auto& r : spec.ranges)
      for (const auto& [name, value] : r.variables()) t.vars.declare(name, value);
    // From 0 and To 0 leave just ZERO, so a To of zero is a bound and not an empty box. Employee
    // From 5 keeps HIGH with 7 and drops ZERO, whose emp was never filled.
    for (const auto& [name, value] : c.bounds) t.vars.set(name, value);
    data::FilterConditions conditions = formbase::newFilterConditions(spec.always, spec.ranges, t.vars);
    if (c.bounds.empty()) {
      EXPECT_EQ(conditions.size(), 1u);
    }
    t.session.select("zname");
    ASSERT_TRUE(t.kept.set(t.session.cursor("zname"), conditions));
    EXPECT_EQ(t.names("lname"), c.shown);
  }
}

// Gives null when load() fails, so callers assert the result before using it. The form keeps
// pointers into t, both through the context and to t.kept.
std::unique_ptr<formbase::BrowseFilterForm> dialog(Tables& t, formbase::BrowseFilterSpec spec) {
  auto d = std::make_unique<formbase::BrowseFilterForm>(std::move(spec), t.context(), &t.kept);
  if (!d->load()) return nullptr;
  d->show();
  return d;
}

void press(QWidget* form, const char* name) { QTest::mouseClick(browsetest::button(form, name), Qt::LeftButton); }

TEST(Brsroad, NewFilterAtTheDefaultsThenExitAppendsTheRowOnceAndOverwritesIt) {
  Tables t;
  std::string dfilter = t.withDfilter();
  {
    // The block ends the dialog's life before the checks that follow, because the variables must
    // be gone by then; rpt_srt7 is therefore read inside it.
    auto d = dialog(t, masters::brsroadSpec());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Road Master File Browse");
    EXPECT_EQ(xbase::rtrim(t.vars.get("rpt_srt7")->text), "Road Name");
    press(d.get(), "cmdContinue");
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->browseChosen());
    EXPECT_FALSE(d->editable());
  }
  EXPECT_FALSE(t.vars.has("brdname7"));  // released at the close
  EXPECT_EQ(t.session.cursor("rdmast").order(), "roadname");
  // In roadname order the blank name comes first and ~TILDE RD last. NEG is missing because its
  // length of -1 fails the one condition in force.
  EXPECT_EQ(t.names(), (std::vector<std::string>{"", "A' OR 1", "B", "MAIN", "MAIN ST", "oak ave", "~TILDE RD"}));
  auto row = data::readSavedFilter(t.program.str(), "rdmast");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->state.order, "roadname");
  ASSERT_EQ(row->state.conditions.size(), 1u);
  EXPECT_EQ(row->state.conditions[0].field, "length");

  // Exit keeps what the table has and writes it again: one row, overwritten.
  t.session.cursor("rdmast").setOrder("route");
  {
    auto d = dialog(t, masters::brsroadSpec());
    ASSERT_TRUE(d);
    press(d.get(), "cmdExit");
    EXPECT_FALSE(d->browseChosen());
  }
  EXPECT_EQ(th::column(dfilter, "table1"), std::vector<std::string>{"Rdmast"});
  row = data::readSavedFilter(t.program.str(), "rdmast");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->state.order, "route");
  EXPECT_EQ(row->state.conditions.size(), 1u);  // the filter in force is still the new one

  // Clear drops it and keeps the order; Previous keeps both.
  {
    auto d = dialog(t, masters::brsroadSpec());
    ASSERT_TRUE(d);
    press(d.get(), "cmdClear");
  }
  EXPECT_EQ(t.names().size(), 8u);  // the negative length too
  EXPECT_EQ(t.session.cursor("rdmast").order(), "route");
  EXPECT_TRUE(data::readSavedFilter(t.program.str(), "rdmast")->state.conditions.empty());
}

TEST(Brsroad, WithoutDfilterNothingIsSavedOrCreated) {
  Tables t;
  auto d = dialog(t, masters::brsroadSpec());
  ASSERT_TRUE(d);
  press(d.get(), "cmdContinue");
  // Continue still filters the caller's table; the check is that saving is skipped when `dfilter`
  // is not there, with no file made for it.
  EXPECT_FALSE(t.program.has("dfilter.dbf"));
  EXPECT_FALSE(data::readSavedFilter(t.program.str(), "rdmast"));
}

TEST(Brsroad, TheWindowShowsEveryFieldReadOnlyUnlessEditingIsChosen) {
  Tables t;
  for (const char* choice : {"No", "Yes"}) {
    SCOPED_TRACE(choice);
    auto d = dialog(t, masters::brsroadSpec());
    ASSERT_TRUE(d);
    // The choice goes in after loading and before the click, since the window built below takes
    // its editability from it.
    t.vars.set("brsrd1", S(choice));
    press(d.get(), "cmdPrevious");
    // With a null parent no other widget owns the window, so the unique_ptr has to delete it.
    std::unique_ptr<formbase::BrowseWindow> w(formbase::browseWindowOf(*d, nullptr));
    formbase::GridModel& m = *w->model();
    EXPECT_EQ(m.columnCount(), int(t.session.cursor("rdmast").schema().fields().size()));
    int name = -1;  // headed by the field's own name, in the table's own case
    for (int c = 0; c < m.columnCount(); ++c)
      if (m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare("roadname", Qt::CaseInsensitive) == 0) name = c;
    ASSERT_GE(name, 0);
    EXPECT_EQ(bool(m.flags(m.index(0, name)) & Qt::ItemIsEditable), std::string(choice) == "Yes");
  }
}

TEST(Brsmoptb, NewFilterSavesAnEmptyFilterAndTheFlagColumnsRefuseALowerCaseY) {
  Tables t;
  t.withDfilter();
  t.session.select("moptab");
  xbase::Cursor& codes = t.session.cursor("moptab");
  // A filter that hides MOW is put in force first. New Filter must replace it, and as this dialog
  // adds no conditions of its own, both codes come back and the saved row holds none.
  ASSERT_TRUE(t.kept.set(codes, {data::FilterCondition::text_("opno", data::Bound::AtLeast, "S")}));
  ASSERT_EQ(t.names("opno"), std::vector<std::string>{"SNW"});
  auto d = dialog(t, masters::brsmoptbSpec());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), "Work Code Table File Browse");
  t.vars.set("brsm2", S("Yes"));
  press(d.get(), "cmdContinue");
  EXPECT_EQ(codes.order(), "workcode");
  EXPECT_EQ(t.names("opno"), (std::vector<std::string>{"MOW", "SNW"}));
  auto row = data::readSavedFilter(t.program.str(), "moptab");
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->state.conditions.empty());
  EXPECT_EQ(row->state.order, "workcode");

  // Counts messages from here on, so nothing said while the dialog was open can satisfy the check
  // below.
  testing_io::RecordingIo& seen = t.messages.fromNow();
  std::unique_ptr<formbase::BrowseWindow> w(formbase::browseWindowOf(*d, nullptr));
  formbase::GridModel& m = *w->model();
  ASSERT_EQ(m.columnCount(), 12);
  int flag = browsetest::columnOf(m, "Callward?");
  ASSERT_GE(flag, 0);
  EXPECT_FALSE(m.setData(m.index(0, flag), "y", Qt::EditRole));
  EXPECT_TRUE(seen.sawPart("Must be blank, Y or N"));
  EXPECT_EQ(xbase::rtrim(codes.text("f").bytes), "");
  // The blank comes last on purpose: it leaves the field empty again, which the typed test below
  // expects after its own refused "y".
  for (const char* ok : {"Y", "N", " "}) EXPECT_TRUE(m.setData(m.index(0, flag), ok, Qt::EditRole)) << ok;

  // Typed into the cell: the editor stays until the value is one of the three.
  w->show();
  QTableView* grid = w->grid();
  grid->setCurrentIndex(m.index(0, flag));
  grid->edit(m.index(0, flag));
  // The grid may delete the editor when the edit ends. A QPointer then turns null, so the later
  // checks cover both a hidden and a deleted editor without touching freed memory.
  QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  editor->setText("y");
  QTest::keyClick(editor, Qt::Key_Return);
  testsupport::pump();
  EXPECT_TRUE(editor && editor->isVisible());
  EXPECT_EQ(xbase::rtrim(codes.text("f").bytes), "");
  editor->setText("N");
  QTest::keyClick(editor, Qt::Key_Return);
  testsupport::pump();
  EXPECT_FALSE(editor && editor->isVisible());
  EXPECT_EQ(xbase::rtrim(codes.text("f").bytes), "N");
}

TEST(Brsmoptb, F5AnywhereGoesToTheWorkSheetDispatcher) {
  Tables t;
  t.session.select("moptab");
  mtest::Popups p(t.registry);
  auto d = dialog(t, masters::brsmoptbSpec());
  ASSERT_TRUE(d);
  QApplication::setActiveWindow(d.get());
  // Focus is put on a button to show that F5 works here away from a text box, where the road
  // dialog answers with a message instead.
  browsetest::button(d.get(), "cmdExit")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].dispatcher, "kbrmpop");
}

}  // namespace

namespace {

TEST(Brsroad, MaximizedOnActivationWhileTheMarkerExistsElseNormal) {
  for (bool marker : {true, false}) {
    SCOPED_TRACE(marker);
    Tables t;
    // One byte is written to the marker file before the dialog is built; the size is then decided
    // when the window is activated, hence the wait below.
    if (marker) std::ofstream(app_core::markerPath(t.program.str(), "maxk")).put(0x20);
    auto d = dialog(t, masters::brsroadSpec());
    ASSERT_TRUE(d);
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    testsupport::pump();
    EXPECT_EQ(d->isMaximized(), marker);
  }
}

TEST(Brsroad, TheActivationAfterTheMarkerWentBringsItBackToNormalSize) {
  Tables t;
  const std::string maxk = app_core::markerPath(t.program.str(), "maxk");
  std::ofstream(maxk).put(0x20);
  auto d = dialog(t, masters::brsroadSpec());
  ASSERT_TRUE(d);
  // A fatal assertion returns from the function it stands in, here the lambda, so a failed wait is
  // reported but the test body goes on.
  auto activate = [](QWidget* w) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    testsupport::pump();
  };
  activate(d.get());
  ASSERT_TRUE(d->isMaximized());
  std::remove(maxk.c_str());
  // A second window takes the activation away, so that activating the dialog afterwards is a real
  // change and not a repeat on a window that is already active.
  QWidget other;
  other.show();
  activate(&other);
  EXPECT_TRUE(d->isMaximized());  // only an activation of the dialog resizes it
  activate(d.get());
  EXPECT_FALSE(d->isMaximized());
}

}  // namespace

namespace {

// The boxes as the dialog stores them: the phone's "ZZZ-ZZZ-ZZZZ" stays the default in its digits
// box, and the chosen order is the township's.
TEST(Brszname, UntouchedBoxesGiveOnlyTheVendorConditionAndTownshipOrdersByTownship) {
  Tables t;
  t.withDfilter();
  t.session.select("zname");
  auto d = dialog(t, masters::brsznameSpec());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->windowTitle(), "Constituents File Browse");
  EXPECT_TRUE(d->editable());
  t.vars.set("rpt_srtz", S("Township"));
  // Carries the new order into the controls, so that boxes and variables agree when the click
  // stores them.
  d->fields().loadAll();
  press(d.get(), "cmdContinue");
  EXPECT_EQ(t.vars.get("ehome")->text, "ZZZ-ZZZ-ZZZZ");
  EXPECT_EQ(t.session.cursor("zname").order(), "munit");
  // HIGH precedes ZERO because their units are ATP and STP; stored order would give ZERO first.
  EXPECT_EQ(t.names("lname"), (std::vector<std::string>{"HIGH", "ZERO"}));
  auto row = data::readSavedFilter(t.program.str(), "zname");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->state.conditions.size(), 1u);
  EXPECT_EQ(row->state.conditions[0].field, "vendorno");
  EXPECT_EQ(row->state.order, "munit");
}

TEST(Brsroad, F5GoesToPoproadrFromATextBoxOnly) {
  Tables t;
  testing_io::RecordingIo& m = t.messages.fromNow();
  mtest::Popups p(t.registry);
  auto d = dialog(t, masters::brsroadSpec());
  ASSERT_TRUE(d);
  QApplication::setActiveWindow(d.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
  d->fields().control("brdname7")->widget()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  // The order box is not a text box, so this second F5 must add a message and no call; the count
  // of one below covers both key presses.
  d->fields().control("rpt_srt7")->widget()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].dispatcher, "poproadr");
  EXPECT_EQ(p.calls[0].binding, "brdname7");
  EXPECT_TRUE(m.sawPart("Place cursor in textbox first"));
}

}  // namespace

namespace {

// What a table's file holds: its records, and how many of them are marked deleted.
std::pair<uint32_t, int> onDisk(Tables& t, const std::string& table) {
  // A cursor of its own reads the file apart from the session's buffer, so edits still pending
  // there do not show up as written.
  auto c = xbase::Cursor::open(data::joinPath(t.data.str(), table + ".dbf"));
  // Without this the walk would pass over deleted records and the count would stay 0.
  c->setShowDeleted(true);
  int deleted = 0;
  for (c->first(); !c->eof(); c->skip(1)) deleted += c->deleted() ? 1 : 0;
  return {c->recordCount(), deleted};
}

// The member's browse window over the table as it stands ("Browse/Previous Filter"), active.
std::unique_ptr<formbase::BrowseWindow> shownWindow(Tables& t, formbase::BrowseFilterSpec spec) {
  // The table's name is read here because spec is moved from on the next line.
  t.session.select(spec.table);
  auto d = dialog(t, std::move(spec));
  if (!d) return nullptr;
  press(d.get(), "cmdPrevious");
  std::unique_ptr<formbase::BrowseWindow> w(formbase::browseWindowOf(*d, nullptr));
  // The unique_ptr owns the window; if closing also deleted it, it would be freed twice.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  QApplication::setActiveWindow(w.get());
  if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
  return w;
}

TEST(BrowseFilterWindows, CtrlNAddsAndCtrlTDeletesOnlyWhereTheMemberAllowsIt) {
  struct Case {
    formbase::BrowseFilterSpec spec;
    bool adds, deletes;
  } cases[] = {{masters::brsroadSpec(), true, false},
               {masters::brsznameSpec(), true, true},
               {masters::brsmoptbSpec(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.name);
    Tables t;
    const auto [records, deleted] = onDisk(t, c.spec.table);
    auto w = shownWindow(t, c.spec);
    ASSERT_TRUE(w);
    formbase::GridModel& m = *w->model();
    QTableView* grid = w->grid();
    // Taken before any key is sent. For zname the rows go 3, 4 after Ctrl+N and 3 again after
    // Ctrl+T; for rdmast 8 becomes 9 and stays there; for moptab 2 stays 2.
    const int rows = m.rowCount();
    grid->setCurrentIndex(m.index(rows - 1, 0));

    QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(onDisk(t, c.spec.table), std::make_pair(records + (c.adds ? 1 : 0), deleted));
    EXPECT_EQ(m.rowCount(), rows + (c.adds ? 1 : 0));
    // The record Ctrl+T will act on: the one just added where adding is allowed, otherwise the
    // last row chosen above. Record numbers start at 1, so a new one is the old count plus 1.
    uint32_t current = m.recnoAt(grid->currentIndex().row());
    if (c.adds) {  // the grid and the table stand on the new blank record
      EXPECT_EQ(current, records + 1);
      EXPECT_EQ(t.session.cursor(c.spec.table).recno(), records + 1);
      // Nothing pending means that the blank record was committed at once and does not wait for a
      // later save.
      EXPECT_FALSE(t.session.cursor(c.spec.table).hasPendingChanges());
    }

    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(onDisk(t, c.spec.table).second, deleted + (c.deletes ? 1 : 0));
    EXPECT_EQ(m.rowCount(), rows + (c.adds ? 1 : 0) - (c.deletes ? 1 : 0));
    // Looks for the record by number, since equal row counts alone would not show which record
    // went.
    bool stillShown = false;
    for (int r = 0; r < m.rowCount(); ++r) stillShown = stillShown || m.recnoAt(r) == current;
    EXPECT_EQ(stillShown, !c.deletes);
  }
}

// Another workstation changed a record the window has an edit of: the commit of an added or a
// deleted record is refused, said so, and the edit stays pending; neither step comes in later.
TEST(BrowseFilterWindows, ARefusedCommitSaysSoAndLosesNothing) {
  Tables t;
  testing_io::RecordingIo& seen = t.messages.fromNow();
  auto w = shownWindow(t, masters::brsznameSpec());
  ASSERT_TRUE(w);
  formbase::GridModel& m = *w->model();
  ASSERT_EQ(m.rowCount(), 3);
  // This edit of record 1 stays in the buffer and is what the other cursor's write will collide
  // with.
  ASSERT_TRUE(m.setData(m.index(0, browsetest::columnOf(m, "Last Name")), "EDITED", Qt::EditRole));
  {
    auto other = xbase::Cursor::open(data::joinPath(t.data.str(), "zname.dbf"));
    ASSERT_TRUE(other->gotoRecord(1));
    other->replace("fname", S("OTHER"));
  }
  // The key acts on the third record, not the one in conflict: the commit covers the whole table,
  // so a clash on record 1 refuses this deletion as well.
  w->grid()->setCurrentIndex(m.index(2, 0));
  QTest::keyClick(w->grid(), Qt::Key_T, Qt::ControlModifier);
  QTest::keyClick(w->grid(), Qt::Key_N, Qt::ControlModifier);
  // One message for each of the two keys.
  EXPECT_EQ(seen.seen.size(), 2u);
  EXPECT_EQ(onDisk(t, "zname"), std::make_pair(3u, 0));
  EXPECT_EQ(m.rowCount(), 3);

  xbase::Cursor& names = t.session.cursor("zname");
  ASSERT_TRUE(names.hasPendingChanges());
  names.rebasePending();  // the user's choice to write over, at the entry form's Save
  names.commit();
  // All three names are still listed, so the refused deletion did not ride along with the commit,
  // and no blank record was added.
  EXPECT_EQ(t.names("lname"), (std::vector<std::string>{"EDITED", "ZERO", "HIGH"}));
}

// "Include" heads the captions, "FROM" and "TO" the two columns of boxes.
TEST(BrowseFilterDialogs, TheRangeBoxesStandUnderIncludeFromAndTo) {
  for (auto spec : {masters::brsroadSpec(), masters::brsznameSpec()}) {
    SCOPED_TRACE(spec.name);
    Tables t;
    // Copied before the spec is moved into the dialog, which would leave these names unusable.
    const std::string from = spec.ranges.front().fromVar, to = spec.ranges.front().toVar;
    auto d = dialog(t, std::move(spec));
    ASSERT_TRUE(d);
    // Lets pending layout events run before positions are measured.
    testsupport::pump();
    auto heading = [&](const char* text) -> QWidget* {
      for (QLabel* l : d->findChildren<QLabel*>())
        if (l->text() == QLatin1String(text)) return l;
      return nullptr;
    };
    // Positions are turned into the dialog's coordinates, so widgets with different parents can be
    // compared.
    auto at = [&](QWidget* w) { return w->mapTo(d.get(), QPoint(0, 0)); };
    QWidget* include = heading("Include");
    QWidget* fromHeading = heading("FROM");
    QWidget* toHeading = heading("TO");
    ASSERT_TRUE(include && fromHeading && toHeading);
    QWidget* fromBox = d->fields().control(from)->widget();
    QWidget* toBox = d->fields().control(to)->widget();
    QWidget* caption = d->findChild<QLabel*>(QStringLiteral("LBL") + fromBox->objectName());
    ASSERT_TRUE(caption);
    EXPECT_EQ(at(fromHeading).x(), at(fromBox).x());
    EXPECT_EQ(at(toHeading).x(), at(toBox).x());
    EXPECT_LE(at(include).x(), at(caption).x());
    EXPECT_LT(at(include).x() + include->width(), at(fromBox).x());
    // A heading may reach one pixel into the box's top edge: with the box at y 40, a bottom of 41
    // passes and 42 fails.
    for (QWidget* h : {include, fromHeading, toHeading}) EXPECT_LT(at(h).y() + h->height(), at(fromBox).y() + 2);
  }
}

}  // namespace
