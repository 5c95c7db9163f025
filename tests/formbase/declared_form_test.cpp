// A form that is only a declaration: a leave rule, a refusing check, a style rule, an edit-only
// box, a page holding a grid, a relation into a second cursor and an after-Revert hook, each
// behaving as declared; and the boxes' own manners (moving on when typed full, sized to their
// fields, looking read-only when they are).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "support/form_test_support.h"
#include "formbase/bound_controls.h"
#include "formbase/kvframe.h"
#include "formbase/core/lookup_request.h"
#include "formbase/core/registry.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using namespace formbase;
using fbtest::RecordingIo;
using fbtest::RoadsFolder;

// Drives a form built only from a FormSpec, mostly through real key events, and checks what ends
// up in the boxes, in the cursor's record buffer and in the message log. The rules in the spec are
// lambdas that write to public members of the form, so a test sees that a hook ran by reading a
// counter or list. The fixture loads, shows and activates the form; a test then enters edit mode
// before it types. Leaving a box runs its check, and a passed value goes into the buffer, while a
// refused one stays in the box with the focus.
constexpr const char* kBlankSection = "Road Section cannot be blank";

class DeclaredForm : public KvFrame {
 public:
  // `registry`: where its pop-up keys find the lookup runner; `io` hears its messages.
  DeclaredForm(const std::string& folder, const Registry* registry, app_core::UserIo* io)
      : KvFrame(declaration(), contextFor(folder, registry, io)) {}

  // Filled by the leave rule on roads.route, one entry per run, so comparing the whole vector also
  // proves how often the rule ran.
  std::vector<std::string> left;  // what the leave rule saw
  int reverted = 0;
  int navigated = 0;
  // Read by the beforeEdit hook at each attempt to edit, so a test can flip it after the form has
  // loaded.
  bool refuseEdit = false;

 private:
  static FormContext contextFor(const std::string& folder, const Registry* registry, app_core::UserIo* io) {
    FormContext c;
    c.dataFolder = folder;
    c.registry = registry;
    c.io = io;
    return c;
  }

  // Two aliases stand on the same roads.dbf: `roads` is the main table in route order, and `twin`
  // is a read-only, unbuffered second cursor in loccode order, the order the LOCCODE relation
  // looks its key up in. Changing twin's order would leave the relation searching by the wrong
  // key.
  FormSpec declaration() {
    FormSpec s;
    s.name = "kvdeclared";
    s.caption = "DECLARED";
    s.heading = "Declared Test Form";
    s.dispatcher = "declaredpop";
    TableSpec roads;
    roads.alias = "roads";
    roads.order = "route";
    roads.lockWait = std::chrono::milliseconds(200);
    roads.relationChild = "twin";
    roads.relationKey = "LOCCODE";
    TableSpec twin;
    twin.alias = "twin";
    twin.file = "roads.dbf";
    twin.order = "loccode";
    twin.readOnly = true;
    twin.buffered = false;
    s.tables = {roads, twin};
    // The first caption is a function, so its text follows the edit mode; the second is fixed
    // text.
    s.pages = {PageSpec("Road", [this] { return std::string(editing() ? "Road (EDITING)" : "Road"); }), "History"};
    s.fields = {
        FieldSpec("roads.route", "Route:", upper()).width(7).leave([this](BoundControl& b) {
          left.push_back(b.text().toStdString());
        }),
        FieldSpec("roads.twp", "Township:", upper()),
        FieldSpec("roads.roadname", "Road Name:", text()).styled([this](const BoundControl&) {
          FieldStyle st;
          st.captionMark = "*";
          if (editing()) st.colour = "#ffff00";
          return st;
        }),
        FieldSpec("roads.loccode", "Road Section:", upper()).validate([](const BoundControl& b) {
          return b.text().trimmed().isEmpty() ? std::string(kBlankSection) : std::string();
        }),
        FieldSpec("roads.sec", "Section:", number("999")).editOnly(),
        FieldSpec("roads.recnum", "", readOnly()),
    };
    // The builder gets the page as parent and hangs the model on the grid, so Qt's parent
    // ownership frees both along with the page.
    s.widgets = {{"history", 2, [](QWidget* page) {
                    auto* grid = new QTableView(page);
                    auto* model = new QStandardItemModel(3, 2, grid);
                    model->setItem(0, 0, new QStandardItem("2004"));
                    grid->setModel(model);
                    return grid;
                  },
                  "", false, 1}};
    s.hooks.beforeEdit = [this] { return !refuseEdit; };
    s.hooks.afterRevert = [this] { ++reverted; };
    s.hooks.afterNavigate = [this] { ++navigated; };
    return s;
  }
};

class DeclaredFormTest : public testing::Test {
 protected:
  // The wait for an active window matters: the tests below read QApplication::focusWidget() and
  // send keys there, and a window that is not active has no focus widget to offer.
  void SetUp() override {
    form = std::make_unique<DeclaredForm>(folder.dir, &registry, &log);
    ASSERT_TRUE(form->load());
    form->resize(700, 500);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Gives null both for an unknown binding and for a control that is not a line edit; the tests
  // dereference the result, so they must name declared one-line boxes.
  QLineEdit* box(const char* binding) const {
    BoundControl* c = form->fields().control(binding);
    return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
  }
  xbase::Cursor& roads() const { return *form->mainTable(); }
  xbase::Cursor& twin() const { return *form->session().find("twin"); }
  // Keys as a user types them: each to the widget that has the focus then.
  static void typeKeys(const QString& keys) {
    // The focus widget is looked up again for each key, so when a full box hands on the focus, the
    // remaining keys land in the next one.
    for (QChar k : keys) QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
  }
  // Empties the box with a Delete key instead of setText, so the change arrives as user input.
  static void clear(QLineEdit* b) {
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
  }

  // Members are destroyed in reverse order, so the form goes first, while the folder, log and
  // registry it was given still exist. Keep `form` last.
  RoadsFolder folder;
  RecordingIo log;
  Registry registry;  // the form's; a test files the lookup runner its pop-up keys reach
  std::unique_ptr<DeclaredForm> form;
};

// The first comparison comes before any move, so it holds only if load() itself placed the twin.
// The count of 3 shows that each move ran the hook once and that loading did not run it.
TEST_F(DeclaredFormTest, TheRelationIsSetBeforeTheFirstRecordIsShown) {
  EXPECT_EQ(twin().text("loccode").bytes, roads().text("loccode").bytes);
  for (const char* move : {"NEXT", "END", "PREV"}) {
    form->navigate(move);
    EXPECT_EQ(twin().text("loccode").bytes, roads().text("loccode").bytes) << move;
  }
  EXPECT_EQ(form->navigated, 3);
}

TEST_F(DeclaredFormTest, EnterSwitchesFlagsButtonsBoxesAndPageCaptionsInOneCall) {
  EXPECT_EQ(form->pageCaption(1), "Road");
  EXPECT_FALSE(box("roads.sec")->isEnabled());  // edit-mode only
  form->enter(Mode::Edit);
  EXPECT_TRUE(form->bar()->EditMode);
  EXPECT_EQ(form->bar()->cmdEdit->text(), "Revert");
  EXPECT_FALSE(form->bar()->cmdNext->isEnabled());
  EXPECT_FALSE(box("roads.route")->isReadOnly());
  EXPECT_TRUE(box("roads.sec")->isEnabled());
  EXPECT_EQ(form->pageCaption(1), "Road (EDITING)");
  form->enter(Mode::View);
  EXPECT_FALSE(form->bar()->EditMode);
  EXPECT_TRUE(box("roads.route")->isReadOnly());
  EXPECT_EQ(form->pageCaption(1), "Road");
}

// The box turns 9z into 9Z, and both the leave rule and the buffer get the upper-case form. The
// buffer's text is padded to the field width, hence the rtrim.
TEST_F(DeclaredFormTest, TheLeaveRuleSeesTheValueThatWentIntoTheBuffer) {
  ASSERT_TRUE(form->edit());
  QLineEdit* route = box("roads.route");
  clear(route);
  QTest::keyClicks(route, "9z");
  QTest::keyClick(route, Qt::Key_Tab);
  EXPECT_EQ(form->left, (std::vector<std::string>{"9Z"}));
  EXPECT_EQ(xbase::rtrim(roads().text("route").bytes), "9Z");
  EXPECT_EQ(QApplication::focusWidget(), box("roads.twp"));
}

TEST_F(DeclaredFormTest, ARefusingCheckKeepsTheFocusAndTheValueOutOfTheBuffer) {
  ASSERT_TRUE(form->edit());
  const std::string before = roads().text("loccode").bytes;
  QLineEdit* section = box("roads.loccode");
  clear(section);
  QTest::keyClick(section, Qt::Key_Tab);
  // The refusal and the return of the focus come through the event loop, so both are awaited, not
  // read straight after the Tab.
  ASSERT_TRUE(fbtest::pumpUntil([&] { return log.sawPart(kBlankSection); }));
  EXPECT_EQ(log.last()->kind, testing_io::MessageKind::Transient);
  EXPECT_TRUE(fbtest::pumpUntil([&] { return QApplication::focusWidget() == section; }));
  EXPECT_EQ(roads().text("loccode").bytes, before);
  // Save refuses it as well, once, and the form stays in edit mode with what was typed.
  log.seen.clear();
  EXPECT_FALSE(form->save());
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0].text, kBlankSection);
  EXPECT_TRUE(form->editing());
  EXPECT_EQ(section->text(), "");
}

TEST_F(DeclaredFormTest, APickedValueTheCheckRefusesKeepsTheFocusWithTheRefusal) {
  ASSERT_TRUE(form->edit());
  // The runner stands in for a pick list and writes a blank straight into the cursor, past the
  // box's check. The check must therefore catch the value later, at the Tab and again at save().
  registry.setHook<LookupRunner>([this](const LookupRequest& r) {
    if (r.binding == "roads.loccode") roads().replace("loccode", xbase::Value::character(""));
  });
  QLineEdit* section = box("roads.loccode");
  section->setFocus();
  QTest::keyClick(section, Qt::Key_F10);
  fbtest::pump(30);
  registry.setHook<LookupRunner>({});
  EXPECT_EQ(section->text(), "");
  QTest::keyClick(section, Qt::Key_Tab);
  ASSERT_TRUE(fbtest::pumpUntil([&] { return log.saw(kBlankSection); }));
  EXPECT_TRUE(fbtest::pumpUntil([&] { return QApplication::focusWidget() == section; }));
  EXPECT_FALSE(form->save());
  EXPECT_TRUE(form->editing());
}

TEST_F(DeclaredFormTest, RevertRunsItsHookAndABeforeEditHookCanRefuse) {
  ASSERT_TRUE(form->edit());
  QLineEdit* route = box("roads.route");
  const QString was = route->text();
  clear(route);
  QTest::keyClicks(route, "X1");
  // The same button handler starts an edit in view mode and reverts in edit mode, so this call
  // depends on the edit() above having succeeded.
  form->cmdEditClick();  // Revert
  EXPECT_EQ(form->reverted, 1);
  EXPECT_EQ(form->mode(), Mode::View);
  EXPECT_EQ(route->text(), was);
  form->refuseEdit = true;
  EXPECT_FALSE(form->edit());
  EXPECT_EQ(form->mode(), Mode::View);
}

TEST_F(DeclaredFormTest, APageHoldsItsGridBesideTheBoundBoxes) {
  auto* grid = form->findChild<QTableView*>("history");
  ASSERT_NE(grid, nullptr);
  // The tab widget counts pages from 0 and showPage() from 1: widget(1) and showPage(2) are the
  // same History page.
  EXPECT_TRUE(form->kvframe1()->widget(1)->isAncestorOf(grid));
  EXPECT_EQ(grid->model()->rowCount(), 3);
  EXPECT_EQ(form->fields().control(grid), nullptr);  // not a bound box
  form->showPage(2);
  EXPECT_TRUE(fbtest::pumpUntil([&] { return grid->isVisible(); }));
  EXPECT_GT(grid->height(), 100);  // the grid takes the page's spare room
}

TEST_F(DeclaredFormTest, AStyleRuleMarksTheCaptionAndColoursTheBoxWhileEditing) {
  auto* label = form->findChild<QLabel*>("LBLROADNAME1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Road Name:*");
  form->enter(Mode::Edit);
  EXPECT_EQ(box("roads.roadname")->palette().color(QPalette::Base), QColor("#ffff00"));
  EXPECT_EQ(label->text(), "Road Name:*");  // marked once, not once per refresh
}

TEST_F(DeclaredFormTest, TypingABoxFullMovesOnToTheNextField) {
  ASSERT_TRUE(form->edit());
  QLineEdit* twp = box("roads.twp");
  QLineEdit* name = box("roads.roadname");
  clear(twp);
  clear(name);
  twp->setFocus();
  // The township box holds three characters: o, h and x fill it as OHX, the focus moves on, and y
  // lands in the road name, which has no upper-case rule and keeps it small.
  typeKeys("ohxy");
  EXPECT_EQ(twp->text(), "OHX");
  EXPECT_EQ(name->text(), "y");
  EXPECT_EQ(QApplication::focusWidget(), name);
  EXPECT_EQ(xbase::rtrim(roads().text("twp").bytes), "OHX");  // left, so stored
}

TEST_F(DeclaredFormTest, BoxesAreSizedToTheirFieldsAndReadOnlyBoxesLookIt) {
  EXPECT_LT(box("roads.twp")->width(), box("roads.route")->width());
  EXPECT_LT(box("roads.route")->width(), box("roads.roadname")->width());
  form->enter(Mode::Edit);
  QLineEdit* recnum = box("roads.recnum");
  QLineEdit* route = box("roads.route");
  EXPECT_EQ(recnum->palette().color(QPalette::Base), recnum->palette().color(QPalette::Window));
  EXPECT_NE(route->palette().color(QPalette::Base), route->palette().color(QPalette::Window));
}

TEST(DeclaredTableFilter, TheFormStandsUnderItsTablesFilterFromTheFirstRecord) {
  RoadsFolder folder;
  FormSpec s;
  s.name = "kvfiltered";
  TableSpec roads;
  roads.alias = "roads";
  roads.order = "route";
  roads.filter = [] {
    return xbase::Predicate::compare("twp", xbase::CompareOp::Eq, xbase::Value::character("XYZ"));
  };
  s.tables = {roads};
  s.fields = {FieldSpec("roads.twp", "Township:")};
  FormContext c;
  c.dataFolder = folder.dir;
  KvForm form(s, c);
  ASSERT_TRUE(form.load());
  int seen = 0;
  // Each pass checks the current record before moving on. The limit of 400 ends the loop should
  // navigation never report the end, and the check after it demands more than one match, so an
  // empty result cannot pass.
  for (bool more = true; more && seen < 400; more = form.navigate("NEXT") && !form.mainTable()->eof()) {
    EXPECT_EQ(form.mainTable()->text("twp").bytes, "XYZ");
    ++seen;
  }
  EXPECT_GT(seen, 1);
}

}  // namespace
