// `brszlog2` on the entry form's own log: New Filter at the defaults, the row of `dfilter` written
// at every close, the editable grid with its read-only log number.
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "support/browse_grid_support.h"
#include "calllog/browse/brszlog2_browse.h"
#include "data/saved_filter.h"
#include "formbase/core/variables.h"
#include "support/qt/event_pump.h"
#include "xbase/data_session.h"

using namespace calllogtest;
using browsetest::button;
using browsetest::columnOf;

namespace {

// Stands in for the entry form: its session already has the log open before a dialog is made. The
// context hands out pointers to vars and session, so the fixture has to outlive every dialog built
// from it; the tests declare it first for that reason.
struct EntryFormLog : LogFolder {
  testsupport::TempFolder program{"cw_prog2"};
  formbase::Variables vars;
  xbase::DataSession session;
  calllog::LogFilterState state;
  EntryFormLog() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(program.str()));
    // Each call tests one edge of the default limits: a route whose "~" sorts above "Z", a vendor
    // number below zero, and a call with nothing but its number.
    make("zlog", {{{{"logno", S("1")}, {"route", S("~TILDE")}, {"vendorno", xbase::Value::numeric(5)}}},
                  {{{"logno", S("2")}, {"route", S("M-12")}, {"vendorno", xbase::Value::numeric(-3)}}},
                  {{{"logno", S("3")}}}});  // every field blank, every date empty
    make("zlogopt", {{{{"sortby", S("Work Phone Number")}}}});
    xbase::OpenOptions o;
    // With table buffering a cell edit waits in the session's cursor until commit or revert, which
    // the editing test relies on.
    o.buffering = xbase::Buffering::Table;
    session.open(path("zlogopt"), "zlogopt");
    session.open(path("zlog"), "zlog", o).first();
  }
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data();
    c.programFolder = program.str();
    c.variables = &vars;
    c.session = &session;
    return c;
  }
  // The dialog loaded and shown; null when it refused to open.
  std::unique_ptr<calllog::Brszlog2Browse> dialog() {
    // Dialogs made from one fixture are all given the same state object and the same session, so a
    // second dialog can follow on from what the first one did.
    auto d = std::make_unique<calllog::Brszlog2Browse>(context(), state);
    if (!d->load()) return nullptr;
    d->show();
    return d;
  }
  // Makes the table without rows. A test that expects a saved filter calls this before it closes
  // the dialog, since closing does not create the table.
  std::string withDfilter() { return th::makeCatalogueTable(program.str(), "dfilter", {}); }
};

std::vector<std::string> lognos(const formbase::GridModel& m) { return browsetest::column(m, "Log"); }

// Clicks the named button and waits for its browse window. The QPointer turns null if the window
// is destroyed meanwhile, so the wait cannot touch a dead window; a timeout gives null, which the
// callers assert on.
QPointer<formbase::BrowseWindow> press(calllog::Brszlog2Browse& form, const char* name) {
  QTest::mouseClick(button(&form, name), Qt::LeftButton);
  QPointer<formbase::BrowseWindow> w = form.browseWindow();
  if (!testsupport::pumpUntil([&] { return w && w->isVisible(); })) return nullptr;
  return w;
}

}  // namespace

// Call 2 drops out because its vendor number is -3, while the tilde route of call 1 and the blanks
// of call 3 pass. The saved row must show the same thing: of all the ranges on the form, a single
// condition on vendorno is stored, together with the order.
TEST(Brszlog2, NewFilterAtTheDefaultsShowsATildeRouteAndABlankCallAndHidesANegativeVendor) {
  EntryFormLog f;
  std::string dfilter = f.withDfilter();
  auto dialog = f.dialog();
  ASSERT_TRUE(dialog);
  calllog::Brszlog2Browse& form = *dialog;
  EXPECT_TRUE(form.isModal());
  EXPECT_EQ(form.windowTitle(), "Callward File Browse");
  for (const char* b : {"cmdContinue", "cmdExit", "cmdPrevious", "cmdClear"}) {
    ASSERT_TRUE(button(&form, b)) << b;
    EXPECT_FALSE(button(&form, b)->autoDefault()) << b;  // Enter in a box presses none of them
  }
  EXPECT_EQ(xbase::rtrim(f.vars.get("ecname9")->text), std::string(40, 'Z'));
  for (const auto& [name, text] : {std::pair{"HEADINGMROUTE91", "FROM"}, std::pair{"HEADINGEROUTE91", "TO"}}) {
    auto* heading = form.findChild<QLabel*>(name);
    ASSERT_TRUE(heading) << name;
    EXPECT_EQ(heading->text(), text);
  }
  EXPECT_EQ(form.sortLabel(), "Log Number");  // the other browse's label is not in this list

  QPointer<formbase::BrowseWindow> w = press(form, "cmdContinue");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "CTRL+W=SELECT RECORD,F1=HVT Entries");
  EXPECT_EQ(w->model()->columnCount(), 34);
  EXPECT_EQ(lognos(*w->model()), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(form.isVisible());  // the dialog closes after the browse
  // The filter stays on the entry form's log, and is saved as conditions with its order.
  EXPECT_EQ(f.session.selected()->alias(), "zlog");
  EXPECT_EQ(f.session.cursor("zlog").order(), "logno");
  // Reads the row back from the table in the program folder, so this checks what was written and
  // not what the dialog holds in memory.
  auto row = data::readSavedFilter(f.program.str(), "zlog");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->state.order, "logno");
  ASSERT_EQ(row->state.conditions.size(), 1u);
  EXPECT_EQ(row->state.conditions[0].field, "vendorno");
  w->close();
}

TEST(Brszlog2, ClearFilterAfterNewFilterShowsEveryCall) {
  EntryFormLog f;
  {
    // The inner scope destroys the first dialog before the second opens on the same session. The
    // filter it set would leave calls 1 and 3; Clear has to bring call 2 back.
    auto dialog = f.dialog();
    ASSERT_TRUE(dialog);
    calllog::Brszlog2Browse& form = *dialog;
    QPointer<formbase::BrowseWindow> w = press(form, "cmdContinue");
    ASSERT_TRUE(w);
    w->close();
  }
  auto dialog = f.dialog();
  ASSERT_TRUE(dialog);
  calllog::Brszlog2Browse& form = *dialog;
  QPointer<formbase::BrowseWindow> w = press(form, "cmdClear");
  ASSERT_TRUE(w);
  EXPECT_EQ(lognos(*w->model()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(f.session.cursor("zlog").order(), "logno");  // the order is kept
  w->close();
}

TEST(Brszlog2, ExitWritesTheZlogRowOnlyWhereDfilterExists) {
  // A new fixture for each round keeps the table of the first round out of the second.
  for (bool hasDfilter : {true, false}) {
    SCOPED_TRACE(hasDfilter);
    EntryFormLog f;
    if (hasDfilter) f.withDfilter();
    // Set on the log before the dialog loads. No browse is opened here, so "date1" in the saved
    // row shows that Exit stores the order the log already had.
    f.session.cursor("zlog").setOrder("date1");
    auto dialog = f.dialog();
    ASSERT_TRUE(dialog);
    calllog::Brszlog2Browse& form = *dialog;
    QTest::mouseClick(button(&form, "cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.browseWindow(), nullptr);
    // Exit must not create the table where it was missing.
    EXPECT_EQ(f.program.has("dfilter.dbf"), hasDfilter);
    auto row = data::readSavedFilter(f.program.str(), "zlog");
    EXPECT_EQ(bool(row), hasDfilter);
    if (row) {
      EXPECT_EQ(row->state.order, "date1");
      EXPECT_TRUE(row->state.conditions.empty());
    }
  }
}

TEST(Brszlog2, TheLogNumberCellCannotBeEditedAndOtherCellsGoToTheEntryFormsBuffer) {
  EntryFormLog f;
  auto dialog = f.dialog();
  ASSERT_TRUE(dialog);
  calllog::Brszlog2Browse& form = *dialog;
  QPointer<formbase::BrowseWindow> w = press(form, "cmdClear");
  ASSERT_TRUE(w);
  formbase::GridModel& m = *w->model();
  int log = columnOf(m, "Log"), company = columnOf(m, "Company"), preview = columnOf(m, "Notes Displayed");
  // columnOf gives -1 for a caption it does not find, and an index built from that could pass the
  // checks for a read-only cell without any cell behind it.
  ASSERT_GE(log, 0);
  EXPECT_FALSE(m.flags(m.index(0, log)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.flags(m.index(0, preview)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(0, log), QStringLiteral("99"), Qt::EditRole));
  EXPECT_TRUE(m.flags(m.index(0, company)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(0, company), QStringLiteral("ACME"), Qt::EditRole));
  xbase::Cursor& zlog = f.session.cursor("zlog");
  // Read through the session's own cursor: the edit made in the grid has to arrive in the entry
  // form's buffer, on call 1, without a commit.
  EXPECT_EQ(xbase::rtrim(zlog.text("cname").bytes), "ACME");
  EXPECT_EQ(xbase::rtrim(zlog.text("logno").bytes), "1");
  // Drops the buffered edit, so none is pending when the window closes.
  zlog.revert();
  w->close();
}

TEST(Brszlog2, AccentedLettersShowAsTheCallHoldsThem) {
  EntryFormLog f;
  {
    // Both texts are written as single 1252 bytes and committed before the dialog opens. The grid
    // must turn byte C9 into "É" and E9 into "é"; read as UTF-8 these bytes would not be valid
    // text.
    xbase::Cursor& zlog = f.session.cursor("zlog");
    zlog.first();
    zlog.replaceText("cname", std::string("\xC9l\xE9onore"));  // code page 1252
    zlog.replaceText("notes", std::string("Caf\xE9 cr\xE8me"));
    zlog.commit();
  }
  auto dialog = f.dialog();
  ASSERT_TRUE(dialog);
  QPointer<formbase::BrowseWindow> w = press(*dialog, "cmdClear");
  ASSERT_TRUE(w);
  formbase::GridModel& m = *w->model();
  // Record numbers and grid rows are different things; rowOf finds the row that shows record 1.
  const int row = m.rowOf(1);
  EXPECT_EQ(m.index(row, columnOf(m, "Company")).data().toString(), QString::fromUtf8("Éléonore"));
  EXPECT_EQ(m.index(row, columnOf(m, "Notes Displayed")).data().toString(), QString::fromUtf8("Café crème"));
  w->close();
}

TEST(Brszlog2, PreviousFilterStartsAtTheEntryFormsCallAndTheClosingKeyIsReadable) {
  EntryFormLog f;
  xbase::Cursor& zlog = f.session.cursor("zlog");
  zlog.setOrder("logno");
  zlog.gotoRecord(3);
  struct Case {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    formbase::ClosingKey closing;
    const char* logno;  // where the entry form's log is left
  };
  for (const Case& c : {Case{Qt::ControlModifier, Qt::Key_W, formbase::ClosingKey::CtrlW, "2"},
                        Case{Qt::NoModifier, Qt::Key_Escape, formbase::ClosingKey::Esc, "3"}}) {
    // Needed in each round, because the Ctrl+W round leaves the log on record 2.
    zlog.gotoRecord(3);
    auto dialog = f.dialog();
    ASSERT_TRUE(dialog);
    QPointer<formbase::BrowseWindow> w = press(*dialog, "cmdPrevious");
    ASSERT_TRUE(w);
    EXPECT_EQ(lognos(*w->model()), (std::vector<std::string>{"1", "2", "3"}));
    // Rows count from 0, so row 2 is call 3, where the log stood when the dialog opened.
    EXPECT_EQ(w->grid()->currentIndex().row(), 2);
    // Moves to call 2. Ctrl+W then leaves the log there, while Esc puts it back on call 3.
    w->grid()->setCurrentIndex(w->model()->index(1, 0));
    QTest::keyClick(w->grid(), c.key, c.modifiers);
    // Read before events are pumped: the window is destroyed soon after it closes, and the wait
    // below ends once it is gone.
    EXPECT_EQ(w->closingKey(), c.closing);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !w; }));
    EXPECT_EQ(xbase::rtrim(zlog.text("logno").bytes), c.logno);
  }
}
