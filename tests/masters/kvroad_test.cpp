// The road master form on a demo data folder: numbering from the road counter on Add and Edit,
// Revert of a new road, the truck percentage rule, the pop-up keys' dispatchers, the history
// grid, the duplicate and its shortcut menu, and the record bar's steps and Browse paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <functional>

#include "formbase/bound_controls.h"
#include "formbase/record_bar.h"
#include "formbase/roaddet.h"
#include "masters/forms.h"
#include "masters/kvroad_form.h"
#include "masters_test_support.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/file_io.h"
#include "xbase/value.h"

namespace {

using mtest::FormFixture;

class KvroadForm : public testing::Test {
 protected:
  // The counter at 100 and the first road without a number, before the form opens.
  void SetUp() override {
    auto counter = xbase::Cursor::open(rdrec());
    counter->first();
    counter->replace("recnum", xbase::Value::numeric(100));
    counter->commit();
    auto roads = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "rdmast.dbf"), "rdmast");
    roads->first();
    roads->replace("recnum", xbase::Value::numeric(0));
    roads->commit();
    f.open(masters::makeKvroad);
    ASSERT_TRUE(f.loaded);
  }
  std::string rdrec() const { return xbase::findFileNoCase(f.folder.str(), "rdrec.dbf"); }
  double counter() const {
    auto c = xbase::Cursor::open(rdrec());
    c->first();
    return c->number("recnum");
  }
  double recnum() const { return f.form->mainTable()->number("recnum"); }

  FormFixture f{nullptr};
};

TEST_F(KvroadForm, AddNumbersTheRoadRevertRemovesItAndTheNumberIsNotGivenAgain) {
  const uint32_t roads = f.form->mainTable()->recordCount();
  EXPECT_EQ(f.form->windowTitle(), "");  // the form sets no caption
  f.form->cmdAddClick();
  ASSERT_TRUE(f.form->editing());
  EXPECT_EQ(recnum(), 100);
  EXPECT_EQ(counter(), 101);
  EXPECT_EQ(QApplication::focusWidget(), f.box("rdmast.route"));

  f.form->cmdEditClick();  // Revert
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->recordCount(), roads);

  f.form->cmdAddClick();
  EXPECT_EQ(recnum(), 101);
  EXPECT_EQ(counter(), 102);
  f.form->cmdAddClick();  // Save
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(recnum(), 101);
}

// A new road is never hidden by the filter the road master stood under.
TEST_F(KvroadForm, AddDropsTheFilter) {
  xbase::Cursor& roads = *f.form->mainTable();
  roads.setFilter(xbase::Predicate::compare("length", xbase::CompareOp::Lt, xbase::Value::numeric(-1)));
  roads.first();
  f.form->cmdAddClick();
  EXPECT_FALSE(roads.hasFilter());
  EXPECT_EQ(recnum(), 100);
  f.form->cmdAddClick();  // Save
  EXPECT_FALSE(roads.eof());
  EXPECT_EQ(recnum(), 100);
}

TEST_F(KvroadForm, EditOfARoadNumberedZeroNumbersItAndSaveKeepsIt) {
  f.form->pageFrame()->setCurrentIndex(2);
  ASSERT_EQ(recnum(), 0);
  const uint32_t record = f.form->mainTable()->recno();
  f.form->cmdEditClick();
  EXPECT_EQ(recnum(), 100);
  EXPECT_EQ(f.form->pageFrame()->currentIndex(), 0);
  EXPECT_EQ(f.box("rdmast.recnum")->text().trimmed(), "100");
  f.form->cmdAddClick();  // Save
  EXPECT_EQ(f.form->mainTable()->recno(), record);
  EXPECT_EQ(recnum(), 100);

  // A numbered road is not numbered again.
  f.form->cmdEditClick();
  EXPECT_EQ(recnum(), 100);
  EXPECT_EQ(counter(), 101);
}

TEST_F(KvroadForm, TruckPercentageAtMostOneHundred) {
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {{"100", true}, {"101", false}, {"0", true}};
  for (const Case& c : cases) {
    testing_io::RecordingIo& m = f.messages.fromNow();
    f.form->cmdEditClick();
    QLineEdit* pct = f.box("rdmast.truckpct");
    pct->setFocus();
    pct->selectAll();
    f.type(c.typed);
    f.key(Qt::Key_Tab);
    testsupport::pump();  // a refusal takes the focus back once it has left
    EXPECT_EQ(m.sawPart("PERCENTAGE SHOULD BE 100 OR LESS"), !c.accepted) << c.typed;
    EXPECT_EQ(QApplication::focusWidget() == pct, !c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(f.form->mainTable()->number("truckpct"), std::stod(c.typed));
    }
    f.form->cmdEditClick();  // Revert
  }
}

TEST_F(KvroadForm, F5AndF6NameTheirDispatchersOnlyInAddOrEditMode) {
  mtest::Popups p(f.registry);
  f.box("rdmast.class")->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(p.calls.empty());  // view mode
  f.form->cmdEditClick();
  struct Case {
    const char* box;
    int key;
    const char* dispatcher;
  } cases[] = {{"rdmast.route", Qt::Key_F5, "poproad"}, {"rdmast.class", Qt::Key_F6, "poproad2"},
               {"rdmast.inspector", Qt::Key_F5, "poproad"}};
  for (const Case& c : cases) {
    p.calls.clear();
    f.box(c.box)->setFocus();
    f.key(c.key);
    ASSERT_EQ(p.calls.size(), 1u) << c.box;
    EXPECT_EQ(p.calls[0].dispatcher, c.dispatcher);
    EXPECT_EQ(p.calls[0].binding, c.box);
  }
  // The History page's display of the route has no picker.
  testing_io::RecordingIo& m = f.messages.fromNow();
  p.calls.clear();
  f.form->pageFrame()->setCurrentIndex(1);
  f.form->fields().control("rdmast.route", 2)->widget()->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(p.calls.empty());
  EXPECT_TRUE(m.sawPart("Popup selection is not available for this field"));
}

// A new history row belongs to the road shown and carries the system date (an earlier day
// here); a duplicate keeps it; a deletion asks first and leaves the row hidden in the file.
TEST_F(KvroadForm, HistoryRowsAddedDuplicatedAndDeletedAndCommittedAtOnce) {
  formbase::FormContext c;
  c.dataFolder = f.folder.str();
  c.programFolder = f.folder.str();
  c.setting = [](std::string_view name) { return name == "cfsysdate" ? std::string("20200115") : std::string(); };
  testing_io::RecordingIo said;
  c.io = &said;
  std::unique_ptr<masters::MasterForm> form(masters::makeKvroad(c));
  ASSERT_TRUE(form->load());
  form->cmdEditClick();  // numbers the road: 100
  form->cmdAddClick();
  form->pageFrame()->setCurrentIndex(1);
  EXPECT_EQ(form->bar()->GridAlias, "Rdhist");
  auto* grid = form->findChild<formbase::RoadDet*>("Roaddet1");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCountShown(), 0);
  grid->gridpop(1);
  ASSERT_EQ(grid->rowCountShown(), 1);
  grid->gridpop(3);  // duplicate
  ASSERT_EQ(grid->rowCountShown(), 2);
  {
    // Delete asks first: No keeps the row, Yes hides it.
    said = {};
    said.yes = false;
    grid->gridpop(2);
    EXPECT_EQ(grid->rowCountShown(), 2);
    said.yes = true;
    grid->gridpop(2);
    EXPECT_EQ(grid->rowCountShown(), 1);
    for (const testing_io::Message& m : said.seen) EXPECT_EQ(m.title, "Delete Warning");
  }
  form.reset();

  auto hist = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "rdhist.dbf"));
  hist->setShowDeleted(true);
  int rows = 0;
  for (hist->first(); !hist->eof(); hist->skip()) {
    if (hist->number("recnum") != 100) continue;
    ++rows;
    EXPECT_EQ(hist->get("date").date.dtos(), "20200115");
  }
  EXPECT_EQ(rows, 2);  // the deleted one stays in the file
}

}  // namespace

namespace {

// The history grid's layout: written when the user turns from the page, read when the page is
// shown again, also by the next form; a damaged file leaves the grid's own layout.
TEST_F(KvroadForm, HistoryLayoutSurvivesReopeningAndADamagedOneGivesTheDefault) {
  auto* grid = f.form->findChild<formbase::RoadDet*>("Roaddet1");
  ASSERT_NE(grid, nullptr);
  const int defaultWidth = grid->columnWidthOf(2);
  f.form->pageFrame()->setCurrentIndex(1);
  grid->setColumnOrder(1, 4);
  grid->setColumnWidthOf(2, 155);
  const int moved = grid->columnOrder(4);
  f.form->pageFrame()->setCurrentIndex(0);  // written
  f.open(masters::makeKvroad);
  ASSERT_TRUE(f.loaded);
  grid = f.form->findChild<formbase::RoadDet*>("Roaddet1");
  f.form->pageFrame()->setCurrentIndex(1);  // read
  EXPECT_EQ(grid->columnOrder(1), 4);
  EXPECT_EQ(grid->columnOrder(4), moved);
  EXPECT_EQ(grid->columnWidthOf(2), 155);

  const std::string damaged[] = {
      "rdgridO1=1\nrdgridO2=1\nrdgridO3=3\nrdgridO4=4\nrdgridO5=5\nrdgridO6=6\n",  // not a permutation
      "rdgridO1=9\n",                                                                 // values missing
  };
  for (const std::string& text : damaged) {
    std::string file = text;
    if (file.find("rdgridO6") != std::string::npos)
      for (int i = 1; i <= 6; ++i) file += "rdgridW" + std::to_string(i) + "=" + (i == 2 ? "155" : "80") + "\n";
    f.form.reset();
    std::ofstream(f.folder.file("ROADGRID"), std::ios::trunc) << file;
    f.open(masters::makeKvroad);
    ASSERT_TRUE(f.loaded);
    grid = f.form->findChild<formbase::RoadDet*>("Roaddet1");
    f.form->pageFrame()->setCurrentIndex(1);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(grid->columnOrder(c), c) << text;
    EXPECT_EQ(grid->columnWidthOf(2), defaultWidth) << text;
  }
}

}  // namespace

namespace {

std::string onDisk(const mtest::FormFixture& f, uint32_t record, const char* field) {
  auto roads = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "rdmast.dbf"));
  roads->gotoRecord(record);
  return QString::fromStdString(xbase::toUtf8(roads->text(field))).trimmed().toStdString();
}

// The copy is committed with a number of its own, so it has no history; from view mode the copy
// is then being edited, from edit mode both records are saved and the form is back on the one
// that was edited.
TEST_F(KvroadForm, CreateDuplicateRecordFromViewAndFromEditMode) {
  auto* form = dynamic_cast<masters::KvroadForm*>(f.form.get());
  ASSERT_NE(form, nullptr);
  xbase::Cursor& roads = *form->mainTable();
  form->navigate("NEXT");
  form->navigate("next");  // the third road, which has history
  const uint32_t source = roads.recno(), count = roads.recordCount();
  const double sourceNumber = recnum();
  roads.replaceText("notes", "NOTE OF THE SOURCE");
  form->bar()->UpdateRows();

  form->gridpop1(1);
  EXPECT_TRUE(form->editing());
  EXPECT_FALSE(form->bar()->AddMode);
  EXPECT_EQ(roads.recordCount(), count + 1);
  EXPECT_EQ(recnum(), 100);
  EXPECT_EQ(counter(), 101);
  EXPECT_EQ(roads.memo("notes").bytes, "NOTE OF THE SOURCE");
  EXPECT_EQ(onDisk(f, count + 1, "recnum"), "100");  // committed already
  EXPECT_EQ(onDisk(f, count + 1, "roadname"), onDisk(f, source, "roadname"));
  form->pageFrame()->setCurrentIndex(1);
  EXPECT_EQ(form->findChild<formbase::RoadDet*>("Roaddet1")->rowCountShown(), 0);
  form->pageFrame()->setCurrentIndex(0);
  form->cmdEditClick();  // Revert: nothing to discard
  EXPECT_EQ(roads.recordCount(), count + 1);

  roads.gotoRecord(source);
  form->cmdEditClick();
  f.box("rdmast.roadname")->setText("EDITED NAME");
  form->gridpop1(1);
  EXPECT_FALSE(form->editing());
  EXPECT_EQ(roads.recno(), source);
  EXPECT_EQ(recnum(), sourceNumber);
  EXPECT_EQ(onDisk(f, source, "roadname"), "EDITED NAME");
  EXPECT_EQ(onDisk(f, count + 2, "roadname"), "EDITED NAME");
  EXPECT_EQ(onDisk(f, count + 2, "recnum"), "101");
}

// A duplicated history row is the row the grid and the history table stand on; a duplicate of
// the last road made in edit mode leaves the bar able to go on to the copy.
TEST_F(KvroadForm, ADuplicatedHistoryRowIsCurrentAndTheBarReachesACopyThatFollows) {
  auto* form = dynamic_cast<masters::KvroadForm*>(f.form.get());
  ASSERT_NE(form, nullptr);
  form->navigate("NEXT");
  form->navigate("NEXT");  // the third road, which has history
  form->pageFrame()->setCurrentIndex(1);
  auto* grid = form->findChild<formbase::RoadDet*>("Roaddet1");
  xbase::Cursor& hist = form->session().cursor("rdhist");
  const int rows = grid->rowCountShown();
  ASSERT_GE(rows, 1);
  grid->setCurrentIndex(grid->model()->index(0, 5));
  const std::string comments = hist.text("comments").bytes;
  grid->gridpop(3);
  ASSERT_EQ(grid->rowCountShown(), rows + 1);
  const int current = grid->currentIndex().row();
  EXPECT_EQ(grid->rowRecno(current), hist.recordCount());  // the new row
  EXPECT_EQ(hist.recno(), hist.recordCount());
  EXPECT_EQ(hist.text("comments").bytes, comments);
  EXPECT_EQ(grid->currentIndex().column(), 5);

  form->pageFrame()->setCurrentIndex(0);
  form->navigate("END");
  const uint32_t last = form->mainTable()->recno();
  EXPECT_FALSE(form->bar()->cmdNext->isEnabled());
  form->cmdEditClick();
  form->gridpop1(1);
  ASSERT_FALSE(form->editing());
  EXPECT_EQ(form->mainTable()->recno(), last);
  EXPECT_TRUE(form->bar()->cmdNext->isEnabled());
  EXPECT_TRUE(form->bar()->cmdLast->isEnabled());
  form->bar()->cmdNext->click();
  EXPECT_EQ(form->mainTable()->recno(), last + 1);
}

// What menu a right click at a widget's corner opens, if any.
QStringList menuAt(QWidget* w) {
  QStringList seen;
  QTimer::singleShot(0, [&seen] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) seen << a->text();
      menu->close();
    }
  });
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &e);
  testsupport::pump();
  return seen;
}

TEST_F(KvroadForm, TheShortcutMenuOpensOnTheFormAndTheFirstTwoPagesNotOnGps) {
  QTabWidget* frame = f.form->pageFrame();
  const QStringList menu{"Create Duplicate Record"};
  EXPECT_EQ(menuAt(f.form.get()), menu);
  EXPECT_EQ(menuAt(frame->widget(0)), menu);
  frame->setCurrentIndex(1);
  EXPECT_EQ(menuAt(frame->widget(1)), menu);
  frame->setCurrentIndex(2);
  EXPECT_EQ(menuAt(frame->widget(2)), QStringList());
}

// Edit leaves the history on the road's rows; the bar's moves and its focus act on the road
// master whatever the grid selected last.
TEST_F(KvroadForm, EditSeeksTheHistoryAndTheBarWorksOnTheRoadMaster) {
  xbase::DataSession& session = f.form->session();
  f.form->navigate("NEXT");
  f.form->navigate("NEXT");
  const double road = recnum();
  session.select("rdhist");
  f.form->cmdEditClick();
  EXPECT_EQ(session.selected(), f.form->mainTable());
  EXPECT_EQ(session.find("rdhist")->number("recnum"), road);
  f.form->cmdEditClick();  // Revert

  session.select("rdhist");
  const uint32_t at = f.form->mainTable()->recno();
  EXPECT_TRUE(f.form->navigate("prev"));
  EXPECT_EQ(session.selected(), f.form->mainTable());
  EXPECT_EQ(f.form->mainTable()->recno(), at - 1);

  session.select("rdhist");
  f.form->bar()->cmdNext->setFocus();
  EXPECT_EQ(session.selected(), f.form->mainTable());
}

// The form's browse played by the test: Esc, a choice, or a filter that matched nothing.
std::function<bool(xbase::Cursor&)> browseScript;
struct ScriptedBrowse : masters::KvroadForm {
  using KvroadForm::KvroadForm;
  bool openBrowse() override { return browseScript(*mainTable()); }
};
masters::MasterForm* makeScripted(const formbase::FormContext& c) { return new ScriptedBrowse(c); }

TEST_F(KvroadForm, BrowseEscReturnsAChoiceIsShownNumberedAndNothingMatchedAddsARoad) {
  f.open(makeScripted);
  ASSERT_TRUE(f.loaded);
  xbase::Cursor& roads = *f.form->mainTable();
  const uint32_t count = roads.recordCount();
  f.form->navigate("NEXT");
  browseScript = [](xbase::Cursor& c) {
    c.last();
    return false;  // Esc
  };
  f.form->cmdBrowseClick();
  EXPECT_EQ(roads.recno(), 2u);
  EXPECT_FALSE(f.form->editing());

  browseScript = [](xbase::Cursor& c) {
    c.first();  // the road still numbered 0
    return true;
  };
  f.form->cmdBrowseClick();
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(roads.recno(), 1u);
  EXPECT_EQ(onDisk(f, 1, "recnum"), "100");  // numbered and committed

  browseScript = [](xbase::Cursor& c) {
    c.setFilter(xbase::Predicate::compare("length", xbase::CompareOp::Lt, xbase::Value::numeric(-1)));
    c.first();
    return true;
  };
  f.form->cmdBrowseClick();
  EXPECT_TRUE(f.form->bar()->AddMode);
  EXPECT_FALSE(roads.hasFilter());
  EXPECT_EQ(roads.recordCount(), count + 1);
  EXPECT_EQ(recnum(), 101);
  browseScript = {};
}

}  // namespace
