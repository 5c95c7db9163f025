// The small master-file forms on a demo data folder: each form's main path as a user drives it,
// its pop-up key (a dispatcher, a guard, or nothing at all) and its own rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "formbase/record_bar.h"
#include "masters/forms.h"
#include "masters/registrations.h"
#include "formbase/core/registry.h"
#include "masters_test_support.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/value.h"

namespace {

using mtest::FormFixture;
using mtest::Popups;

// Matched as part of a message, by the forms that refuse F5 when the focus is on a button.
const std::string kNotInTextBox = "Place cursor in textbox first";

// Table text comes padded to the field's width. Only trailing blanks go, so leading ones still
// show up in a comparison.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Presses `keys` on the grid of the next modal window (a browse) once it is up; a window the
// keys did not close is closed, so that a fault fails the test instead of hanging it.
void inNextModal(std::vector<QKeySequence> keys) {
  // The browse click does not return until the window closes, so the keys are queued before it and
  // run from the window's own event loop. That is why inNextModal must be called ahead of the
  // click, and why the keys are captured by copy.
  QTimer::singleShot(0, [keys] {
    testsupport::pumpUntil([] { return QApplication::activeModalWidget() != nullptr; });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    QWidget* grid = modal;
    // The last table view found gets the keys, or the window itself if it has none.
    for (QWidget* w : modal->findChildren<QWidget*>())
      if (w->inherits("QTableView")) grid = w;
    QApplication::setActiveWindow(modal);  // the window's shortcuts answer while it is active
    grid->setFocus();
    for (const QKeySequence& k : keys) QTest::keySequence(grid, k);
    if (QApplication::activeModalWidget() == modal) modal->close();
  });
}

TEST(ZuserForm, UserIdBuiltWhenANameIsLeftNeverOnSave) {
  FormFixture f(masters::makeZuser);
  ASSERT_TRUE(f.loaded);
  f.form->cmdAddClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("zuser.firstname"));  // positioncursor
  f.type("JOHN");
  f.key(Qt::Key_Tab);
  // The last name takes 15 places even when empty, then come a comma and the first name: 15 + 1 +
  // 14 = 30 characters. Leaving the first name is enough to build the id.
  EXPECT_EQ(f.field("id"), std::string(15, ' ') + ",JOHN" + std::string(10, ' '));
  f.box("zuser.lastname")->setFocus();
  f.type("SMITH");
  f.key(Qt::Key_Tab);
  const std::string built = "SMITH" + std::string(10, ' ') + ",JOHN" + std::string(10, ' ');
  EXPECT_EQ(f.field("id"), built);
  EXPECT_EQ(f.box("zuser.id")->text().toStdString(), rtrim(built));

  // Typed into the id itself: kept by Save, which builds nothing.
  f.box("zuser.id")->setFocus();
  f.box("zuser.id")->selectAll();
  f.type("TYPED");
  // While editing, the Add button is Save. It is called with the focus still in the id box, so
  // Save itself must take in the typed text.
  f.form->cmdAddClick();
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(rtrim(f.field("id")), "TYPED");
  EXPECT_EQ(rtrim(f.field("lastname")), "SMITH");
}

// The same key is silent on a text box in view mode and answers with a message on a button in edit
// mode, so both the mode and the focus decide.
TEST(ZuserForm, F5SaysNotAvailableOutsideATextBoxAndNothingInViewMode) {
  testing_io::RecordingIo m;
  FormFixture f(masters::makeZuser, &m);
  ASSERT_TRUE(f.loaded);
  f.box("zuser.title")->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.seen.empty());  // view mode
  f.form->cmdEditClick();
  f.form->bar()->cmdAdd->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.sawPart(kNotInTextBox));
}

// Tries F5 in view mode, in a box while adding, and on a button, where other forms would show a
// message. The last check makes sure that no key ended the add.
TEST(ZdeptForm, F5DoesNothingInAnyMode) {
  testing_io::RecordingIo m;
  FormFixture f(masters::makeZdept, &m);
  Popups p(f.registry);
  ASSERT_TRUE(f.loaded);
  f.box("zdept.department")->setFocus();
  f.key(Qt::Key_F5);
  f.form->cmdAddClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("zdept.department"));
  f.key(Qt::Key_F5);
  f.key(Qt::Key_F10);
  f.form->bar()->cmdAdd->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.seen.empty());
  EXPECT_TRUE(p.calls.empty());
  EXPECT_TRUE(f.form->editing());
}

TEST(ZpriorForm, BothFieldsOpenThePriorityPickerOnlyInAddOrEditMode) {
  FormFixture f(masters::makeZprior);
  Popups p(f.registry);
  ASSERT_TRUE(f.loaded);
  f.box("zprior.assignment")->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(p.calls.empty());  // view mode
  f.form->cmdEditClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("zprior.assignment"));
  f.key(Qt::Key_F5);
  f.box("zprior.overdue_in")->setFocus();
  f.key(Qt::Key_F5);
  // Both fields share one dispatcher, so the binding is what tells the two calls apart.
  ASSERT_EQ(p.calls.size(), 2u);
  EXPECT_EQ(p.calls[0].dispatcher, "kbrfpop");
  EXPECT_EQ(p.calls[0].binding, "zprior.assignment");
  EXPECT_EQ(p.calls[1].binding, "zprior.overdue_in");
}

TEST(KvtownForm, IdUpperCasedAndCityPickerNeedsTheMailRoutes) {
  testing_io::RecordingIo m;
  FormFixture f(masters::makeKvtown, &m);
  Popups p(f.registry);
  ASSERT_TRUE(f.loaded);
  f.form->cmdAddClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("town.unit"));
  // Typed in lower case on purpose; the saved unit is expected as "N-1".
  f.type("n-1");
  f.box("town.city")->setFocus();
  f.key(Qt::Key_F5);
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].dispatcher, "poptown");
  EXPECT_EQ(p.calls[0].binding, "town.city");
  f.form->cmdAddClick();
  EXPECT_EQ(rtrim(f.field("unit")), "N-1");

  // Without the mail routes the picker is not opened.
  f.form.reset();
  // The form is closed first so that it no longer holds the table. remove() just returns false for
  // a file that does not exist, so the list may name more than the folder has.
  for (const char* ext : {".dbf", ".cdx", ".fpt"}) std::filesystem::remove(f.folder.file(std::string("mail") + ext));
  f.open(masters::makeKvtown);
  ASSERT_TRUE(f.loaded);
  f.form->cmdEditClick();
  f.box("town.city")->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.sawPart("Mail Routes File not found"));
  // The recorder was not cleared, so the one call is still the earlier one from before the files
  // were removed.
  EXPECT_EQ(p.calls.size(), 1u);
}

// The form is opened while the fixture is built; the ASSERT in SetUp keeps a test body from
// running on a form that did not load.
class MailForm : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.loaded); }
  FormFixture f{masters::makeMail};
};

TEST_F(MailForm, TwpAnswersF5OtherBoxesGoToTheDispatcherAndButtonsAreRefused) {
  testing_io::RecordingIo& m = f.messages.fromNow();
  Popups p(f.registry);
  f.form->cmdEditClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("mail.tabval"));
  f.box("mail.twp")->setFocus();
  f.key(Qt::Key_F5);
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].dispatcher, "mailrpop");
  EXPECT_EQ(p.calls[0].binding, "mail.twp");
  f.form->bar()->cmdEdit->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.sawPart(kNotInTextBox));
  EXPECT_EQ(p.calls.size(), 1u);
}

TEST_F(MailForm, BrowseLeftOnARouteEndsInEditWithoutSave) {
  // Down goes from route 1 to route 2 and Ctrl+W leaves the browse with that choice, hence record
  // 2 below.
  inNextModal({QKeySequence(Qt::Key_Down), QKeySequence("Ctrl+W")});
  f.form->cmdBrowseClick();
  EXPECT_TRUE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->recno(), 2u);
  // Asks the form, not the application, for its focus widget, which holds even if the window is
  // not active again after the browse.
  EXPECT_EQ(f.form->focusWidget(), f.box("mail.tabval"));
}

// Starting on route 2 tells a return to the remembered route from a fall back to the first one.
TEST_F(MailForm, BrowseLeftWithEscReturnsToTheRememberedRoute) {
  f.form->navigate("next");
  ASSERT_EQ(f.form->mainTable()->recno(), 2u);
  inNextModal({QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Escape)});
  f.form->cmdBrowseClick();
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->recno(), 2u);
}

// With n routes, Ctrl+N makes n + 1. Revert does not take the new one away, since the browse has
// already added it, and Ctrl+T then leaves n, a deletion that Esc does not undo.
TEST_F(MailForm, TheBrowseAddsAndDeletesRoutes) {
  const uint32_t before = f.form->mainTable()->recordCount();
  inNextModal({QKeySequence("Ctrl+N"), QKeySequence("Ctrl+W")});
  f.form->cmdBrowseClick();
  xbase::Cursor& mail = *f.form->mainTable();
  EXPECT_EQ(mail.recordCount(), before + 1);
  EXPECT_TRUE(f.form->editing());
  EXPECT_EQ(mail.recno(), before + 1);  // in edit mode on the new route
  f.form->cmdEditClick();  // Revert
  inNextModal({QKeySequence("Ctrl+T"), QKeySequence(Qt::Key_Escape)});
  f.form->cmdBrowseClick();
  int live = 0;
  // Counted by walking, which passes over deleted routes.
  for (bool ok = mail.first(); ok && !mail.eof(); ok = mail.skip(1)) ++live;
  EXPECT_EQ(live, int(before));  // one route deleted of the before + 1
}

TEST(MailFormEmpty, BrowseChosenOnAnEmptyTableStaysInViewMode) {
  FormFixture f(nullptr);
  {
    // The inner block closes this session before the form opens the same table, now with every
    // route deleted.
    xbase::DataSession s;
    xbase::Cursor& c = s.open(f.folder.file("mail.dbf"));
    for (c.first(); !c.eof(); c.skip(1)) c.deleteRecord();
  }
  f.open(masters::makeMail);
  ASSERT_TRUE(f.loaded);
  inNextModal({QKeySequence("Ctrl+W")});
  f.form->cmdBrowseClick();
  EXPECT_FALSE(f.form->editing());
}

// The surface types are not alphabetical, CONCRETE being last, so a form that sorted them would
// fail here.
TEST(CodeTableForms, ClassesInCodeOrderSurfaceTypesInEntryOrderF5Ignored) {
  struct Case {
    FormFixture::Maker make;
    const char* field;
    std::vector<std::string> order;
  } cases[] = {
      {masters::makeRdclass, "class", {"ARTERIAL", "COLLECTOR", "LOCAL"}},
      {masters::makeRdtype, "type", {"ASPHALT", "CHIP SEAL", "GRAVEL", "CONCRETE"}},
  };
  for (const Case& c : cases) {
    testing_io::RecordingIo m;
    FormFixture f(c.make, &m);
    Popups p(f.registry);
    ASSERT_TRUE(f.loaded);
    std::vector<std::string> seen{rtrim(f.field(c.field))};
    while (f.form->navigate("next") && seen.size() < 10) seen.push_back(rtrim(f.field(c.field)));
    while (seen.size() > c.order.size()) seen.pop_back();  // a last move that stayed put
    EXPECT_EQ(seen, c.order) << c.field;
    f.form->cmdEditClick();
    // F5 is pressed once where Edit put the focus and once on a bar button; neither may give a
    // message or a call.
    f.key(Qt::Key_F5);
    f.form->bar()->cmdAdd->setFocus();
    f.key(Qt::Key_F5);
    EXPECT_TRUE(m.seen.empty()) << c.field;
    EXPECT_TRUE(p.calls.empty()) << c.field;
  }
}

// Every Data Entry bar of the master files opens its form; each is kept as a picture for a
// person to look at.
TEST(Registrations, EachBarOpensItsForm) {
  formbase::Registry r;
  masters::registerAll(r);
  FormFixture f(nullptr);
  struct Case {
    const char* id;
    const char* caption;
  } cases[] = {{"zuser", "ZUSER"}, {"zdept", "ZDEPT"}, {"zprior", "ZPRIOR"}, {"kvtown", "TOWN"},
               {"mail", "MAIL"},   {"rdclass", "RDCLASS"}, {"rdtype", "RDTYPE"}, {"kvmoptab", "MOPTAB"}, {"kvroad", ""}, {"zname", "ZNAME"}};
  for (const Case& c : cases) {
    const formbase::Opener* open = r.find(c.id);
    ASSERT_NE(open, nullptr) << c.id;
    std::unique_ptr<QWidget> shown;
    formbase::LaunchContext lc;
    lc.form.dataFolder = f.folder.str();
    // The opener hands its window over through this callback; the test owns it from then on and
    // deletes it at the end of each pass.
    lc.show = [&](QWidget* w) { shown.reset(w); };
    (*open)(lc);
    ASSERT_TRUE(shown) << c.id;
    EXPECT_EQ(shown->windowTitle().toStdString(), c.caption);
    EXPECT_EQ(shown->objectName().toStdString(), c.id);
    shown->resize(760, 520);
    shown->show();
    // Lets the window finish its pending events before the picture is taken.
    testsupport::pump();
    shown->grab().save(QString::fromStdString(testsupport::picturePath(std::string(c.id) + ".png")));
  }
  // Only its registration is checked; it is not opened here.
  EXPECT_TRUE(r.has("fixmoptb"));  // the Maintenance bar
}

}  // namespace
