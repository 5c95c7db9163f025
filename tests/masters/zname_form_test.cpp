// The constituent form on a demo data folder: a new constituent typed and saved, its pop-up
// keys through `znamepop`, the Notes page's mark, and Browse through `brszname`.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "formbase/browse_window.h"
#include "formbase/record_bar.h"
#include "formbase/browse_filter/browse_filter.h"
#include "masters/forms.h"
#include "masters_test_support.h"
#include "xbase/cursor.h"

namespace {

using mtest::FormFixture;

// Drives the constituent form through its command handlers and its boxes, then checks the table,
// the captions and the focus. Each test gets its own form in f, and SetUp stops the test if it did
// not load. The commands change meaning with the form's mode: Add starts a new record and then
// saves it, while Edit starts an edit or, with one under way, reverts it. Browse runs modal
// windows, so inBrowse must queue its steps before cmdBrowseClick is called.
class Zname : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(f.loaded); }
  FormFixture f{masters::makeZname};
  std::string lname() { return xbase::rtrim(f.field("lname")); }
};

// Drives the browse filter when it opens: `setUp` on the dialog, then `button`; then `keys` on
// the browse window's grid. A window the keys did not close is closed, so a fault fails the test.
void inBrowse(std::function<void(formbase::BrowseFilterForm&)> setUp, const char* button, std::vector<QKeySequence> keys) {
  // Nothing runs yet: the timer fires when an event loop next turns, inside cmdBrowseClick. By
  // then inBrowse has returned, so the arguments are captured by value.
  QTimer::singleShot(0, [=] {
    testsupport::pumpUntil([] { return qobject_cast<formbase::BrowseFilterForm*>(QApplication::activeModalWidget()); });
    auto* d = qobject_cast<formbase::BrowseFilterForm*>(QApplication::activeModalWidget());
    if (!d) return;
    // Queued before the button is pressed, so the steps for the browse window are already waiting
    // when the filter gives way to it.
    QTimer::singleShot(0, [keys] {
      testsupport::pumpUntil([] { return qobject_cast<formbase::BrowseWindow*>(QApplication::activeModalWidget()); });
      auto* w = qobject_cast<formbase::BrowseWindow*>(QApplication::activeModalWidget());
      if (!w) return;
      for (const QKeySequence& k : keys) QTest::keySequence(w->grid(), k);
      // Only the pointer is compared, so w is not touched here when the keys have already closed
      // the window.
      if (QApplication::activeModalWidget() == w) w->close();
    });
    if (setUp) setUp(*d);
    QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  });
}

TEST_F(Zname, ANewConstituentTypedFromFirstNameIsSaved) {
  EXPECT_EQ(f.form->windowTitle(), "ZNAME");
  ASSERT_TRUE(f.form->pageFrame());
  EXPECT_EQ(f.form->pageFrame()->tabText(0), "Constituent Information");
  uint32_t before = f.form->mainTable()->recordCount();
  // Starting from the second page makes the focus check below prove that Add switches pages.
  f.form->pageFrame()->setCurrentIndex(1);
  f.form->cmdAddClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("zname.fname"));  // the first page comes forward
  f.type("MARY");
  f.box("zname.hphone")->setFocus();
  f.type("3305551234");
  f.form->cmdAddClick();  // Save
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->recordCount(), before + 1);
  EXPECT_EQ(xbase::rtrim(f.field("fname")), "MARY");
  // The ten digits typed are stored with dashes added.
  EXPECT_EQ(f.field("hphone"), "330-555-1234");
}

TEST_F(Zname, PopupKeysGoToZnamepopOnlyInAddOrEditModeAndFromATextBox) {
  testing_io::RecordingIo& m = f.messages.fromNow();
  mtest::Popups p(f.registry);
  f.box("zname.lname")->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(p.calls.empty());  // view mode: nothing, not even a message
  EXPECT_TRUE(m.seen.empty());
  f.form->cmdEditClick();
  for (const char* binding : {"zname.lname", "zname.unit", "zname.fax"}) {
    f.box(binding)->setFocus();
    f.key(Qt::Key_F5);
  }
  ASSERT_EQ(p.calls.size(), 3u);
  for (const auto& c : p.calls) EXPECT_EQ(c.dispatcher, "znamepop");
  EXPECT_EQ(p.calls[1].binding, "zname.unit");
  f.form->pageFrame()->setCurrentIndex(1);
  ASSERT_TRUE(f.form->findChild<QPlainTextEdit*>());
  f.form->findChild<QPlainTextEdit*>()->setFocus();
  f.key(Qt::Key_F5);
  EXPECT_TRUE(m.sawPart("Place cursor in textbox first"));
  EXPECT_EQ(p.calls.size(), 3u);
}

TEST_F(Zname, TheNotesPageIsMarkedWhileTheNotesBeginAboveABlank) {
  xbase::Cursor& t = *f.form->mainTable();
  // The first character decides: "Gravel asked" starts with a letter and is marked, while "
  // indented" has text but starts with a blank and is not.
  for (auto [notes, caption] : {std::pair{"Gravel asked", "Notes (ENTERED)"}, std::pair{" indented", "Notes"},
                                std::pair{"", "Notes"}}) {
    t.replaceText("notes", notes);
    f.form->refreshForm();
    EXPECT_EQ(f.form->pageFrame()->tabText(1).toStdString(), caption) << notes;
  }
  // Drops the last notes text instead of leaving it pending in the table.
  t.revert();
}

TEST_F(Zname, BrowseLeftOnAConstituentShowsItInViewModeWithTheOrderInForce) {
  inBrowse({}, "cmdContinue", {QKeySequence(Qt::Key_Down), QKeySequence("Ctrl+W")});
  f.form->cmdBrowseClick();
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->order(), "clname");
  EXPECT_EQ(lname(), "JONES");  // second by last name, after the company without one
}

TEST_F(Zname, BrowseLeftWithEscReturnsToTheRememberedConstituent) {
  ASSERT_EQ(lname(), "SMITH");
  // The same Down ends on JONES when the window is left with Ctrl+W; Esc must undo the move and
  // come back to record 1.
  inBrowse({}, "cmdContinue", {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Escape)});
  f.form->cmdBrowseClick();
  EXPECT_FALSE(f.form->editing());
  EXPECT_EQ(f.form->mainTable()->recno(), 1u);
}

TEST_F(Zname, BrowseMatchingNothingEndsInAddModeWithoutAFilter) {
  auto nobody = [](formbase::BrowseFilterForm& d) {
    // The lower bound of Zs sorts after the last names in the demo data, so the filter selects
    // nothing.
    auto* from = qobject_cast<QLineEdit*>(d.fields().control("blname")->widget());
    from->setText("ZZZZZZZZZZZZZZZ");
  };
  inBrowse(nobody, "cmdContinue", {QKeySequence("Ctrl+W")});
  f.form->cmdBrowseClick();
  EXPECT_TRUE(f.form->editing());
  EXPECT_FALSE(f.form->mainTable()->hasFilter());
  EXPECT_EQ(f.form->focusWidget(), f.box("zname.fname"));
  f.form->cmdEditClick();  // Revert
}

}  // namespace
