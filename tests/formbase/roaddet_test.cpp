// The child-row grid: the parent's rows only, the binding of the active column after the user
// moved columns, the current row as the child's current record, edits into the child's buffer,
// and the shortcut menu's three bars.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/roaddet.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

using fbtest::RoadsFolder;

namespace {

void makeHistory(const std::string& path) {
  using xbase::FieldDef;
  xbase::TableSchema schema({FieldDef::numeric("RECNUM", 7), FieldDef::date("DATE"),
                             FieldDef::character("INSPECTOR", 5), FieldDef::character("COMMENTS", 20)},
                            xbase::TableVariant::Legacy);
  xbase::CreateOptions o;
  o.variant = xbase::TableVariant::Legacy;
  auto c = xbase::Cursor::create(path, schema, o, "hist");
  struct Row {
    double recnum;
    const char* comments;
    bool deleted;
  } rows[] = {{318, "first", false}, {277, "other road", false}, {318, "second", false}, {318, "gone", true}};
  for (const auto& r : rows) {
    c->appendBlank();
    c->replace("recnum", xbase::Value::numeric(r.recnum));
    c->replace("date", xbase::Value::ofDate(xbase::Date::fromYmd(2020, 1, 1)));
    c->replace("comments", xbase::Value::character(r.comments));
    if (r.deleted) c->deleteRecord();
  }
  c->close();
}

}  // namespace

TEST(RoadDet, ShowsTheParentsRowsAndFollowsTheActiveColumnAndRow) {
  RoadsFolder f;
  makeHistory(f.path("hist.dbf"));
  xbase::DataSession s;
  xbase::Cursor& road = s.open(f.path("roads.dbf"), "roads");
  xbase::OpenOptions buffered;
  buffered.buffering = xbase::Buffering::Table;
  xbase::Cursor& hist = s.open(f.path("hist.dbf"), "hist", buffered);
  road.first();  // recnum 318
  formbase::RoadDet grid(
      formbase::DataSource{&s, nullptr}, "hist", "recnum", "",
      [&]() -> std::optional<xbase::Value> {
        if (road.eof()) return std::nullopt;
        return road.get("recnum");
      },
      {{"hist.date", "Date"}, {"hist.inspector", "Inspector"}, {"hist.comments", "Comments"}});
  EXPECT_EQ(grid.activeBinding(), std::string(15, ' '));  // no active cell yet
  grid.refreshRows();
  ASSERT_EQ(grid.rowCountShown(), 2);  // the deleted row and the other road's row are not shown
  EXPECT_EQ(grid.rowRecno(0), 1u);
  EXPECT_EQ(grid.rowRecno(1), 3u);
  EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "second");
  EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "01/01/2020");
  EXPECT_EQ(grid.activeBinding(), "hist.date");

  // The user moves Comments to the front: the front position now binds the comments.
  grid.setColumnOrder(3, 1);
  EXPECT_EQ(grid.columnOrder(3), 1);
  EXPECT_EQ(grid.columnOrder(1), 2);
  grid.setCurrentIndex(grid.model()->index(1, grid.horizontalHeader()->logicalIndex(0)));
  EXPECT_EQ(grid.activeBinding(), "hist.comments");
  EXPECT_EQ(hist.recno(), 3u);  // the grid's row is the child's current record

  // Edits go into the child's buffer.
  grid.setEditable(true);
  EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 2), "changed", Qt::EditRole));
  EXPECT_EQ(xbase::rtrim(hist.text("comments").bytes), "changed");
  EXPECT_TRUE(hist.hasPendingChanges());
  grid.setColumnWidthOf(2, 140);
  EXPECT_EQ(grid.columnWidthOf(2), 140);

  // Another road: its rows.
  road.gotoRecord(2);  // recnum 277
  grid.refreshRows();
  ASSERT_EQ(grid.rowCountShown(), 1);
  EXPECT_EQ(grid.model()->index(0, 2).data().toString(), "other road");
}

TEST(RoadDet, TheShortcutMenuCallsGridpopWithTheBarsNumber) {
  RoadsFolder f;
  makeHistory(f.path("hist.dbf"));
  xbase::DataSession s;
  xbase::Cursor& road = s.open(f.path("roads.dbf"), "roads");
  s.open(f.path("hist.dbf"), "hist");
  road.first();
  formbase::RoadDet grid(formbase::DataSource{&s, nullptr}, "hist", "recnum", "",
                         [&]() -> std::optional<xbase::Value> { return road.get("recnum"); },
                         {{"hist.comments", "Comments"}});
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.refreshRows();
  ASSERT_EQ(formbase::RoadDet::menuBars().size(), 3);
  std::vector<int> bars;
  grid.gridpop = [&](int bar) { bars.push_back(bar); };
  for (int choice : {1, 2, 3}) {
    QTimer::singleShot(0, [choice] {
      fbtest::pumpUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      menu->setActiveAction(menu->actions().at(choice - 1));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), grid.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(grid.viewport(), &e);
  }
  EXPECT_EQ(bars, (std::vector<int>{1, 2, 3}));
}
