// The work-sheet views as windows: F1 of the log browse lists the lines of the call under the
// cursor (or says the sibling module's tables are missing, and F1 still answers), F1 inside the
// view does nothing, `viewhvt` writes a change straight into the tables (Ctrl+W keeps a cell
// being typed, Esc drops it), and each view keeps its column layout across a reopen.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "support/browse_grid_support.h"
#include "calllog/browse/brszlog_browse.h"
#include "calllog/browse/viewhvt_window.h"
#include "calllog/browse/viewhvtl_window.h"
#include "formbase/core/variables.h"
#include "support/qt/event_pump.h"

using namespace calllogtest;
using xbase::FieldDef;
using xbase::TagDef;

namespace {

xbase::Value day(int d) { return xbase::Value::ofDate(xbase::Date::fromYmd(2024, 1, d)); }

struct SheetFolder : LogFolder {
  testsupport::TempFolder program{"cw_prog"};
  formbase::Variables vars;
  SheetFolder() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(program.str()));
    make("zlog", {{{{"logno", S("7")}, {"wonumber", S("W-1")}}}, {{{"logno", S("8")}}}});
    make("zlogopt", {{{{"sortby", S("Log Number")}}}});
  }
  void sheets() {
    th::makeTable(data::joinPath(data(), "rm3det.dbf"),
                  {FieldDef::character("logno", 10), FieldDef::character("project", 16), FieldDef::numeric("recnum", 7),
                   FieldDef::date("date"), FieldDef::memo("comments"), FieldDef::character("emp1", 20),
                   FieldDef::numeric("emp1reg", 9, 2)},
                  {{{{"logno", S("7")}, {"project", S("W-1")}, {"recnum", N(1)}, {"date", day(3)}, {"emp1", S("ANN")},
                     {"comments", S(std::string(90, 'x'))}}},
                   {{{"logno", S("8")}, {"recnum", N(1)}, {"emp1", S("BOB")}}},
                   {{{"logno", S("7")}, {"recnum", N(2)}, {"emp1", S("CAL")}}}},
                  xbase::TableVariant::Legacy,
                  {TagDef{"logno1", "logno", "", false, false}, TagDef{"recnum", "recnum", "", false, false}});
    th::makeTable(data::joinPath(data(), "rm3head.dbf"),
                  {FieldDef::numeric("recnum", 7), FieldDef::character("project", 16), FieldDef::date("date"),
                   FieldDef::memo("comments"), FieldDef::numeric("allemptot", 12, 2)},
                  {{{{"recnum", N(1)}, {"project", S("W-1")}, {"date", day(3)}, {"allemptot", N(50)}}},
                   {{{"recnum", N(2)}, {"project", S("W-2")}, {"date", day(4)}}}},
                  xbase::TableVariant::Legacy, {TagDef{"date", "date", "", false, false}});
  }
  formbase::FormContext context() { return browsetest::browseContext(data(), program.str(), &vars); }
};

// The open work-sheet window, if any.
formbase::BrowseWindow* sheetWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<formbase::BrowseWindow*>(w);
        b && b->isVisible() && b->windowTitle().startsWith("HVT ENTRIES"))
      return b;
  return nullptr;
}

// Runs `look` on the work-sheet window once it shows (from inside its modal loop), then closes
// it with Esc unless `look` closed it.
void whenShown(std::function<void(formbase::BrowseWindow*)> look) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, look] {
    formbase::BrowseWindow* w = sheetWindow();
    if (!w) return;
    timer->stop();
    timer->deleteLater();
    QPointer<formbase::BrowseWindow> kept = w;
    look(w);
    if (kept && kept->isVisible()) QTest::keyClick(kept->grid(), Qt::Key_Escape);
  });
  timer->start(10);
}

std::vector<std::string> cells(QAbstractItemModel* m, int column) {
  std::vector<std::string> out;
  for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, column).data().toString().trimmed().toStdString());
  return out;
}

int columnOf(QAbstractItemModel* m, const char* heading) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == heading) return c;
  return -1;
}

// The log browse window of `brszlog` with F1 bound to `viewhvtl`.
QPointer<formbase::BrowseWindow> logBrowse(SheetFolder& f, calllog::BrszlogBrowse& form) {
  if (!form.load()) return nullptr;
  form.setF1(calllog::viewhvtlKey(f.data(), f.io));
  form.show();
  QTest::mouseClick(browsetest::button(&form, "cmdContinue"), Qt::LeftButton);
  QPointer<formbase::BrowseWindow> w = form.browseWindow();
  if (!testsupport::pumpUntil([&] { return w && w->isVisible(); })) return nullptr;
  return w;
}

// Types into the current cell as a user does: the first key opens its editor. The editor.
QWidget* typeInCell(QTableView* grid, const QString& text) {
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->indexWidget(grid->currentIndex());
  if (editor) QTest::keyClicks(editor, text.mid(1));
  return editor;
}

void pressF1On(formbase::BrowseWindow* w, int row) {
  w->activateWindow();  // again after a view closed: the offscreen platform leaves none active
  testsupport::pumpUntil([&] { return w->isActiveWindow(); });
  w->grid()->setCurrentIndex(w->model()->index(row, 0));
  QTest::keyClick(w->grid(), Qt::Key_F1);
}

}  // namespace

TEST(WorksheetWindows, WithoutTheSheetTablesF1SaysSoEachTime) {
  SheetFolder f;
  calllog::BrszlogBrowse form(f.context());
  QPointer<formbase::BrowseWindow> w = logBrowse(f, form);
  ASSERT_TRUE(w);
  for (int i = 0; i < 2; ++i) {
    pressF1On(w, 0);
    ASSERT_EQ(f.io.waited.size(), size_t(i + 1));
    EXPECT_EQ(f.io.waited.back(), "Hestrel Files not found");
    EXPECT_FALSE(sheetWindow());
  }
}

TEST(WorksheetWindows, F1ListsTheLinesOfTheCallUnderTheCursorReadOnly) {
  SheetFolder f;
  f.sheets();
  calllog::BrszlogBrowse form(f.context());
  QPointer<formbase::BrowseWindow> w = logBrowse(f, form);
  ASSERT_TRUE(w);
  int row7 = w->model()->rowOf(1), row8 = w->model()->rowOf(2);
  for (auto [row, emps] : {std::pair{row7, std::vector<std::string>{"ANN", "CAL"}}, {row8, {"BOB"}}}) {
    bool seen = false;
    whenShown([&, emps = emps](formbase::BrowseWindow* v) {
      seen = true;
      EXPECT_EQ(v->windowTitle(), "HVT ENTRIES - PRESS ESC TO EXIT");
      EXPECT_TRUE(v->isModal());
      QAbstractItemModel* m = v->grid()->model();
      EXPECT_EQ(cells(m, columnOf(m, "Employee")), emps);
      int notes = columnOf(m, "Notes-Detail Displayed");
      ASSERT_GE(notes, 0);
      if (emps.size() == 2) {
        EXPECT_EQ(m->index(0, notes).data().toString().size(), 80);
      }
      for (int c = 0; c < m->columnCount(); ++c) EXPECT_FALSE(m->flags(m->index(0, c)) & Qt::ItemIsEditable);
      QTest::keyClick(v->grid(), Qt::Key_F1);  // F1 inside the view does nothing
      EXPECT_EQ(sheetWindow(), v);
    });
    pressF1On(w, row);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(sheetWindow());
  }
  EXPECT_TRUE(f.io.waited.empty());
}

TEST(WorksheetWindows, ViewhvtWritesAChangeStraightIntoTheSheetTables) {
  SheetFolder f;
  f.sheets();
  auto log = f.open("zlog");  // on call 7, work order W-1
  std::vector<bool> bound;
  whenShown([&](formbase::BrowseWindow* v) {
    EXPECT_EQ(v->windowTitle(), "HVT ENTRIES - PRESS ESC TO QUIT or CTRL+W TO SAVE");
    QAbstractItemModel* m = v->grid()->model();
    int emp = columnOf(m, "Employee"), cost = columnOf(m, "Worksheet Employee Cost");
    EXPECT_EQ(cells(m, emp), (std::vector<std::string>{"ANN", "BOB"}));  // header W-1 once per line
    EXPECT_FALSE(m->flags(m->index(0, columnOf(m, "Notes-Header Displayed"))) & Qt::ItemIsEditable);
    // A committed cell is in the table at once; a header's cost changes on each of its rows.
    EXPECT_TRUE(m->setData(m->index(0, cost), "75.5", Qt::EditRole));
    EXPECT_EQ(cells(m, cost), (std::vector<std::string>{"75.50", "75.50"}));
    auto head = th::openRead(data::joinPath(f.data(), "rm3head.dbf"));
    head->first();
    EXPECT_EQ(head->number("allemptot"), 75.5);
    // A cell being typed: Esc drops it.
    v->grid()->setCurrentIndex(m->index(1, emp));
    QWidget* editor = typeInCell(v->grid(), "ZED");
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(v->isVisible());  // the window closes, not only the cell
  });
  calllog::viewhvt(*log, f.data(), f.io, nullptr, [&](calllog::LogKeyProgram p) { bound.push_back(bool(p)); });
  EXPECT_EQ(th::column(data::joinPath(f.data(), "rm3det.dbf"), "emp1"), (std::vector<std::string>{"ANN", "BOB", "CAL"}));
  EXPECT_EQ(bound, (std::vector<bool>{false, true}));  // F1 taken while open, then bound to viewhvt

  whenShown([&](formbase::BrowseWindow* v) {  // Ctrl+W keeps it
    QAbstractItemModel* m = v->grid()->model();
    v->grid()->setCurrentIndex(m->index(1, columnOf(m, "Employee")));
    QWidget* editor = typeInCell(v->grid(), "ZED");
    ASSERT_TRUE(editor);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "ZED");
    QTest::keyClick(editor, Qt::Key_W, Qt::ControlModifier);
  });
  calllog::viewhvt(*log, f.data(), f.io);
  EXPECT_EQ(th::column(data::joinPath(f.data(), "rm3det.dbf"), "emp1"), (std::vector<std::string>{"ANN", "ZED", "CAL"}));

  log->skip(1);  // call 8 has no work order
  calllog::viewhvt(*log, f.data(), f.io);
  EXPECT_EQ(f.io.waited.back(), "There is not a Work Order Number for that record");
}

TEST(WorksheetWindows, NotesShowTheirAccentedLettersAsTheTableHoldsThem) {
  SheetFolder f;
  f.sheets();
  {
    auto head = xbase::Cursor::open(data::joinPath(f.data(), "rm3head.dbf"), "rm3head");
    head->first();
    head->replaceText("comments", std::string("Gr\xE4" "ben ger\xE4" "umt"));  // code page 1252
  }
  auto log = f.open("zlog");
  bool seen = false;
  whenShown([&](formbase::BrowseWindow* v) {
    seen = true;
    QAbstractItemModel* m = v->grid()->model();
    EXPECT_EQ(m->index(0, columnOf(m, "Notes-Header Displayed")).data().toString(), QString::fromUtf8("Gräben geräumt"));
  });
  calllog::viewhvt(*log, f.data(), f.io);
  EXPECT_TRUE(seen);
}

TEST(WorksheetWindows, EachViewKeepsItsColumnLayoutAcrossAReopen) {
  SheetFolder f;
  f.sheets();
  auto log = f.open("zlog");
  for (const char* view : {"viewhvtl", "viewhvt"}) {
    auto run = [&] { std::string(view) == "viewhvt" ? calllog::viewhvt(*log, f.data(), f.io) : calllog::viewhvtl(*log, f.data(), f.io); };
    whenShown([](formbase::BrowseWindow* v) { v->grid()->horizontalHeader()->resizeSection(2, 321); });
    run();
    int width = 0;
    whenShown([&](formbase::BrowseWindow* v) { width = v->grid()->horizontalHeader()->sectionSize(2); });
    run();
    EXPECT_EQ(width, 321) << view;
    EXPECT_TRUE(QSettings().contains(QStringLiteral("browse_layouts/") + view)) << view;
  }
}
