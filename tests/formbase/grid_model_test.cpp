// The grid model over a cursor: its rows are the cursor's records in order and filter, the
// caller's cursor never moves while the grid scrolls, a change another process writes shows
// once the index's change counter moves, and an edit lands in the caller's buffer.
#include <sys/wait.h>
#include <unistd.h>

#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "support/form_test_support.h"
#include "formbase/grid_model.h"
#include "xbase/cursor.h"

using namespace xbase;
using formbase::GridModel;

namespace {

constexpr int kRecords = 1500;

// `calls`: 1,500 records, names repeating, a city per record, every seventh deleted.
struct CallsTable {
  QTemporaryDir dir;
  std::string dbf = dir.filePath("calls.dbf").toStdString();
  CallsTable() {
    CreateOptions o;
    o.variant = TableVariant::Legacy;
    o.tags = {{"name1", "lname+fname", ""}, {"city", "city", ""}};
    auto c = Cursor::create(dbf, TableSchema({FieldDef::character("lname", 15), FieldDef::character("fname", 15),
                                              FieldDef::character("city", 20), FieldDef::numeric("n", 6, 0)},
                                             TableVariant::Legacy),
                            o);
    for (int i = 0; i < kRecords; ++i) {
      c->appendBlank();
      char name[16];
      std::snprintf(name, sizeof name, "NAME%04d", (i * 7919) % 600);
      c->replace("lname", Value::character(name));
      c->replace("fname", Value::character("F" + std::to_string(i)));
      c->replace("city", Value::character("CITY " + std::to_string(i % 40)));
      c->replace("n", Value::numeric(i));
      if (i % 7 == 3) c->deleteRecord();
    }
  }
};

std::vector<uint32_t> walk(Cursor& c) {
  std::vector<uint32_t> out;
  for (bool ok = c.first(); ok; ok = c.skip(1)) out.push_back(c.recno());
  return out;
}

// Every row of the model from the top, as record numbers, letting queued corrections land.
std::vector<uint32_t> rowsOf(GridModel& m) {
  std::vector<uint32_t> out;
  for (int r = 0; r < m.rowCount(); ++r) {
    out.push_back(m.recnoAt(r));
    QCoreApplication::processEvents();
  }
  return out;
}

std::vector<formbase::BrowseColumn> columns() {
  return {{"lname", "Last Name"}, {"fname", "First Name"}, {"city", "City"}};
}

}  // namespace

TEST(GridModel, RowsAreTheRecordsOfTheOrderAndFilterWithTheCountCorrectedAtTheEnd) {
  CallsTable t;
  auto c = Cursor::open(t.dbf);
  c->setOrder("name1");
  struct Case {
    const char* what;
    bool filtered;
  } cases[] = {{"deleted records only", false}, {"under a filter", true}};
  for (const Case& k : cases) {
    if (k.filtered) c->setFilter(Predicate::compare("n", CompareOp::Ge, Value::numeric(900)));
    std::vector<uint32_t> want = walk(*c);
    GridModel m(*c, columns());
    EXPECT_FALSE(m.rowCountExact()) << k.what;
    // A jump to the end first: the last row is the last record whatever the estimate said.
    int estimated = m.rowCount();
    EXPECT_EQ(m.recnoAt(estimated - 1), want.back()) << k.what;
    EXPECT_EQ(m.recnoAt(0), want.front()) << k.what;
    EXPECT_EQ(rowsOf(m), want) << k.what;
    EXPECT_EQ(m.rowCount(), int(want.size())) << k.what;
    EXPECT_EQ(m.rowOf(want[want.size() / 2]), int(want.size() / 2)) << k.what;
  }
  // Without a filter and with every record live the count is exact from the start; the grid
  // follows the caller into another order; a key scope narrows the rows to its bounds.
  c->clearFilter();
  c->setShowDeleted(true);
  GridModel all(*c, columns());
  EXPECT_TRUE(all.rowCountExact());
  EXPECT_EQ(all.rowCount(), kRecords);
  c->setOrder("city");
  all.follow();
  EXPECT_EQ(all.recnoAt(kRecords - 1), walk(*c).back());
  c->setOrder("name1");
  all.follow();
  all.setScope(Value::character("NAME0100"), Value::character("NAME0199"), 15);
  std::set<std::string> names;
  for (int r = 0; r < all.rowCount(); ++r) names.insert(all.data(all.index(r, 0), Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ(names.size(), 100u);
  EXPECT_EQ(*names.begin(), "NAME0100");
  EXPECT_EQ(*names.rbegin(), "NAME0199");
}

TEST(GridModel, TheCallersCursorKeepsItsPlaceWhileTheGridScrollsAndAnotherProcessesChangeShows) {
  CallsTable t;
  auto c = Cursor::open(t.dbf, {}, OpenOptions{.buffering = Buffering::Table});
  c->setOrder("name1");
  c->setFilter(Predicate::compare("n", CompareOp::Ne, Value::numeric(5)));
  c->first();
  c->skip(40);
  uint32_t at = c->recno();
  c->replace("city", Value::character("PENDING"));
  const Predicate* filter = c->filter();

  GridModel m(*c, columns());
  QTableView view;
  view.setModel(&m);
  view.resize(600, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.scrollToBottom();
  fbtest::pump();
  QTest::keyClick(view.viewport(), Qt::Key_PageUp);
  view.scrollToTop();
  QTest::keyClick(view.viewport(), Qt::Key_PageDown);
  fbtest::pump();
  EXPECT_GT(m.cachedPages(), 1u);
  EXPECT_EQ(c->recno(), at);
  EXPECT_EQ(c->order(), "name1");
  EXPECT_EQ(c->filter(), filter);
  EXPECT_TRUE(c->hasPendingChanges());
  EXPECT_EQ(c->text("city").bytes.substr(0, 7), "PENDING");

  // Another process changes the city of the third row and commits.
  uint32_t third = m.recnoAt(2);
  QString before = m.data(m.index(2, 2), Qt::DisplayRole).toString();
  EXPECT_FALSE(m.refreshIfChanged());
  pid_t pid = fork();
  if (pid == 0) {
    int rc = 1;
    try {
      auto w = Cursor::open(t.dbf);
      if (w->gotoRecord(third) && w->lockRecord()) {
        w->replace("city", Value::character("CHANGED ELSEWHERE"));
        rc = 0;
      }
    } catch (...) {
    }
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), before);  // cached until the counter is read
  EXPECT_TRUE(m.refreshIfChanged());
  EXPECT_EQ(m.recnoAt(2), third);
  EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), "CHANGED ELSEWHERE");
  EXPECT_EQ(c->recno(), at);
  EXPECT_TRUE(c->hasPendingChanges());
}

TEST(GridModel, AnEditGoesIntoTheCallersBufferAndTheRowShowsIt) {
  CallsTable t;
  auto c = Cursor::open(t.dbf, {}, OpenOptions{.buffering = Buffering::Table});
  c->setOrder("name1");
  GridModel m(*c, columns());
  m.setEditable(true);
  uint32_t rec = m.recnoAt(10);
  EXPECT_TRUE(m.flags(m.index(10, 2)) & Qt::ItemIsEditable);
  ASSERT_TRUE(m.setData(m.index(10, 2), QStringLiteral("new city"), Qt::EditRole));
  EXPECT_EQ(c->recno(), rec);
  EXPECT_TRUE(c->hasPendingChanges());
  EXPECT_EQ(m.data(m.index(10, 2), Qt::DisplayRole).toString(), "new city");
  auto reader = Cursor::open(t.dbf);
  reader->gotoRecord(rec);
  EXPECT_NE(reader->text("city").bytes.substr(0, 8), "new city");  // nothing on disk before the commit
  c->commit();
  reader->gotoRecord(rec);
  EXPECT_EQ(reader->text("city").bytes.substr(0, 8), "new city");
  // A column shown by a rule of its own is never editable.
  GridModel shown(*c, {{"city", "City"}, {"", "Initial", [](const Cursor& x) { return QString(x.text("lname").bytes.substr(0, 1).c_str()); }}});
  shown.setEditable(true);
  EXPECT_FALSE(shown.flags(shown.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(shown.data(shown.index(0, 1), Qt::DisplayRole).toString(), "N");
}
