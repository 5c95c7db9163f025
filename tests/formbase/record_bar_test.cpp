// The record bar over a copy of the `roads` table: Add, Save, Edit, Revert, the moves and their
// flags, a failed Save, the browse pattern and the Go menu's interface.
#include <filesystem>
#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/record_bar_host.h"
#include "xbase/cursor.h"

using fbtest::MessageLog;
using fbtest::RoadForm;
using fbtest::RoadsFolder;

namespace {

// Gives the tests here a fixed window size; the options choose variants such as a read-only table
// or a wider mask.
std::unique_ptr<RoadForm> openForm(const RoadsFolder& f, RoadForm::Options o = {}) {
  return fbtest::openRoadForm(f, o, QSize(900, 600));
}

// The route of a record as another workstation reads it.
std::string routeOf(const RoadsFolder& f, uint32_t recno) {
  // A separate cursor on the file, so what the form still holds in its buffer does not show here.
  // The field is padded with blanks, which are trimmed for comparing.
  auto c = xbase::Cursor::open(f.path("roads.dbf"), "peer");
  c->gotoRecord(recno);
  return xbase::rtrim(c->text("route").bytes);
}

// Selecting all makes the first key replace the old text of a line edit; other widgets keep
// theirs. The box is not left at the end, so the last one typed into still has the focus when a
// test clicks Save or Revert.
void typeInto(QWidget* box, const QString& text) {
  box->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
  for (QChar ch : text) {
    // Characters beyond ASCII, such as é, have no plain key to click and are sent as a key event
    // carrying their text.
    if (ch.unicode() < 0x80) QTest::keyClick(box, ch.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

}  // namespace

TEST(RecordBar, FormIsBuiltFromItsDeclarationAndOpensInViewModeOnTheFirstRecord) {
  RoadsFolder f;
  auto form = openForm(f);
  EXPECT_EQ(form->windowTitle(), "ROADS");
  EXPECT_EQ(form->Label1->text(), "Road Test File");
  ASSERT_NE(form->kvframe1(), nullptr);
  EXPECT_EQ(form->kvframe1()->objectName(), "kvframe1");
  EXPECT_EQ(form->pageCaption(1), "Road Section");
  EXPECT_EQ(form->pageCaption(2), "Notes");
  for (const char* name : {"ROUTE1", "LBLROUTE1", "ROADNAME1", "LBLROADNAME1", "RECNUM1", "RECNUM2", "NOTES1",
                           "LBLNOTES1", "PAVED1", "cmdAdd", "cmdEdit", "cmdBrowse"})
    EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(form->findChild<QWidget*>("LBLRECNUM1"), nullptr);  // declared without a label
  // widget() counts pages from 0 while pageCaption() and showPage() count from 1, so widget(1) is
  // the Notes page.
  EXPECT_TRUE(form->kvframe1()->widget(1)->isAncestorOf(form->box("NOTES1")));
  // The bar sits outside the page frame, so it stays in reach whichever page is in front.
  EXPECT_FALSE(form->bar()->isAncestorOf(form->kvframe1()));
  EXPECT_EQ(form->box("ROUTE1")->property("binding").toString(), "roads.route");

  // View mode on the first record; the boxes are read-only, Browse is enabled.
  EXPECT_FALSE(form->bar()->EditMode);
  EXPECT_TRUE(form->bar()->TopFile);
  EXPECT_EQ(form->shown("ROUTE1"), QString::fromStdString(routeOf(f, 1)));
  EXPECT_EQ(form->shown("BEGLOG1"), "44.0876");
  EXPECT_EQ(form->shown("INDATE1"), "09/13/2004");
  EXPECT_EQ(form->shown("RECNUM2"), "318");
  EXPECT_TRUE(qobject_cast<QLineEdit*>(form->box("ROUTE1"))->isReadOnly());
  EXPECT_TRUE(form->bar()->cmdBrowse->isEnabled());
  EXPECT_FALSE(form->bar()->cmdPrev->isEnabled());
  EXPECT_TRUE(form->bar()->cmdNext->isEnabled());
  EXPECT_EQ(form->bar()->cmdAdd->text(), "Add");
}

TEST(RecordBar, AddThenRevertLeavesTheTableAsItWas) {
  // From a record, Revert returns to it; from the end of the table (no record shown) the
  // remembered number lies beyond the end once the new record is gone, so it goes to the first.
  struct Case {
    int nexts;        // moves before the Add
    bool fromEnd;
    uint32_t backTo;  // record shown after the Revert
  } cases[] = {{4, false, 5}, {0, true, 1}};
  for (const auto& c : cases) {
    RoadsFolder f;
    // Taken before the form opens. An abandoned Add could leave traces in the table, the memo file
    // or the index, so all three are compared.
    const std::string dbf = f.bytes("roads.dbf"), fpt = f.bytes("roads.fpt"), cdx = f.bytes("roads.cdx");
    MessageLog log;
    auto form = openForm(f);
    if (c.fromEnd) {
      // Going to the end disables Next, so the way past the last record is one step back, one onto
      // the last record and one beyond it.
      form->navigate("END");
      form->navigate("PREV");
      form->navigate("NEXT");
      form->navigate("NEXT");
      ASSERT_TRUE(form->mainTable()->eof());
    }
    // Four moves from record 1 reach record 5, the number the Revert has to come back to.
    for (int i = 0; i < c.nexts; ++i) form->bar()->cmdNext->click();

    form->bar()->cmdAdd->click();
    ASSERT_TRUE(form->bar()->EditMode);
    EXPECT_TRUE(form->bar()->AddMode);
    EXPECT_EQ(form->positioned, 1);
    EXPECT_EQ(form->bar()->cmdAdd->text(), "Save");
    EXPECT_EQ(form->bar()->cmdEdit->text(), "Revert");
    EXPECT_FALSE(form->bar()->cmdBrowse->isEnabled());
    EXPECT_EQ(form->shown("ROUTE1"), "");
    EXPECT_EQ(QApplication::focusWidget(), form->box("ROUTE1"));  // positioncursor: the first box
    typeInto(form->box("ROUTE1"), "9999-Z");
    typeInto(form->box("ROADNAME1"), "NEVER SAVED");
    qobject_cast<QPlainTextEdit*>(form->box("NOTES1"))->setPlainText("memo never saved");
    // Moves the focus off the road name, so its text has been written to the buffer and Revert
    // must discard buffered values as well as text on the screen.
    form->box("ROUTE1")->setFocus();

    form->bar()->cmdEdit->click();  // Revert
    EXPECT_FALSE(form->bar()->EditMode);
    EXPECT_FALSE(form->bar()->AddMode);
    EXPECT_TRUE(form->bar()->cmdBrowse->isEnabled());
    EXPECT_EQ(form->mainTable()->recno(), c.backTo);
    EXPECT_EQ(form->shown("ROUTE1"), QString::fromStdString(routeOf(f, c.backTo)));
    EXPECT_TRUE(log.seen.empty());
    // The form is destroyed before the files are compared, so a write made while closing would be
    // caught too.
    form.reset();
    EXPECT_TRUE(f.bytes("roads.dbf") == dbf) << "the table changed";
    EXPECT_TRUE(f.bytes("roads.fpt") == fpt) << "the memo file changed";
    EXPECT_TRUE(f.bytes("roads.cdx") == cdx) << "the index changed";
  }
}

TEST(RecordBar, SaveAfterAddWritesWhatWasTypedInTheTablesCodePage) {
  RoadsFolder f;
  MessageLog log;
  auto form = openForm(f);
  form->bar()->cmdAdd->click();
  typeInto(form->box("ROUTE1"), "ab-12");  // upper case
  typeInto(form->box("ROADNAME1"), QString::fromUtf8("Café Road"));
  typeInto(form->box("SEC1"), "-12");
  typeInto(form->box("BEGLOG1"), "1.5");
  // The date is typed as eight digits, month first, and the box supplies the slashes: 07042021
  // becomes 07/04/2021.
  typeInto(form->box("INDATE1"), "07042021");
  EXPECT_EQ(form->shown("INDATE1"), "07/04/2021");
  qobject_cast<QCheckBox*>(form->box("PAVED1"))->click();
  form->showPage(2);
  auto* notes = qobject_cast<QPlainTextEdit*>(form->box("NOTES1"));
  notes->setFocus();
  notes->setPlainText("first line\nsecond line");
  // Save straight from the memo box: what it holds goes into the buffer first.
  form->bar()->cmdAdd->click();
  // On failure the last message the user would have read is printed, which usually names the
  // refused value or file.
  ASSERT_FALSE(form->bar()->EditMode) << (log.last() ? log.last()->text.toStdString() : "");
  EXPECT_TRUE(log.seen.empty());
  EXPECT_EQ(form->shown("BEGLOG1"), "1.5000");
  form.reset();

  // An independent reader checks the file, so a mistake made alike by the project's own writer and
  // reader cannot hide. It decodes as cp1252, which proves the é was stored in that code page. The
  // new record is the last one in the file.
  std::string out = fbtest::python(
      "import dbfread\n"
      "t = dbfread.DBF('" + f.path("roads.dbf") + "', encoding='cp1252', load=True)\n"
      "r = t.records[-1]\n"
      "print(len(t.records) + len(t.deleted))\n"
      "print(repr((r['ROUTE'], r['ROADNAME'], r['SEC'], r['BEGLOG'], str(r['INDATE']), r['PAVED'], r['NOTES'])))\n");
  // The 339 counts live and deleted records together, the new one included. The memo's line break
  // was typed as a single newline and is stored as carriage return and newline.
  EXPECT_EQ(out,
            "339\n"
            "('AB-12', 'Café Road', -12, 1.5, '2021-07-04', True, 'first line\\r\\nsecond line')\n");
}

TEST(RecordBar, NextFromTheLastRecordLeavesTheBarAtTheEndAndBackReturnsToTheLast) {
  RoadsFolder f;
  auto form = openForm(f);
  RoadForm& r = *form;
  r.navigate("go to the END");  // the word counts, in any letter case
  EXPECT_TRUE(r.bar()->EndFile);
  EXPECT_FALSE(r.bar()->cmdNext->isEnabled());
  uint32_t last = r.mainTable()->recno();
  QString lastRoute = r.shown("ROUTE1");
  ASSERT_FALSE(lastRoute.isEmpty());

  // Next is disabled after going to the end, so the test first steps back to be able to walk
  // forward again.
  r.bar()->cmdPrev->click();
  EXPECT_FALSE(r.bar()->EndFile);
  r.bar()->cmdNext->click();  // onto the last record: still a record shown
  EXPECT_EQ(r.mainTable()->recno(), last);
  // The same record as after END, but reached by stepping: EndFile is not set and Next stays
  // enabled, because one more step leads past the record.
  EXPECT_TRUE(r.bar()->cmdNext->isEnabled());
  r.bar()->cmdNext->click();  // past it
  EXPECT_TRUE(r.bar()->EndFile);
  EXPECT_TRUE(r.mainTable()->eof());
  EXPECT_EQ(r.shown("ROUTE1"), "");
  EXPECT_EQ(r.shown("RECNUM1"), "");
  EXPECT_FALSE(r.bar()->cmdNext->isEnabled());
  EXPECT_FALSE(r.bar()->cmdLast->isEnabled());
  EXPECT_FALSE(r.bar()->cmdEdit->isEnabled());  // nothing to edit
  // Calling edit() directly must be refused as well; the disabled button alone would not cover
  // other callers.
  EXPECT_FALSE(r.edit());
  EXPECT_FALSE(r.bar()->EditMode);

  r.bar()->cmdPrev->click();
  // From past the end, Previous lands on the last record itself, not on the one before it.
  EXPECT_EQ(r.mainTable()->recno(), last);
  EXPECT_EQ(r.shown("ROUTE1"), lastRoute);

  r.navigate("top");
  EXPECT_TRUE(r.bar()->TopFile);
  EXPECT_EQ(r.mainTable()->recno(), 1u);
  EXPECT_FALSE(r.bar()->cmdFirst->isEnabled());
}

TEST(RecordBar, TheGoMenuDrivesTheActiveFormsBar) {
  RoadsFolder f;
  auto form = openForm(f);
  // The menu knows a form through this interface, found from the form's widget, and not through
  // the form's class.
  formbase::RecordBarHost* host = formbase::recordBarHostOf(form.get());
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->canGo(formbase::GoDirection::Previous));
  host->go(formbase::GoDirection::Previous);  // disabled: nothing
  EXPECT_EQ(form->mainTable()->recno(), 1u);
  host->go(formbase::GoDirection::Next);
  EXPECT_EQ(form->mainTable()->recno(), 2u);
  host->go(formbase::GoDirection::Last);
  // Last goes to the end like navigate("END"), so Next is refused although the last record is
  // still shown.
  EXPECT_FALSE(host->canGo(formbase::GoDirection::Next));
  host->go(formbase::GoDirection::First);
  EXPECT_EQ(form->mainTable()->recno(), 1u);
  form->bar()->cmdEdit->click();
  for (auto d : {formbase::GoDirection::First, formbase::GoDirection::Previous, formbase::GoDirection::Next,
                 formbase::GoDirection::Last})
    EXPECT_FALSE(host->canGo(d));  // no moving away from a record being edited
}

// Covers two causes of a refused Save: the record was changed by another open after Edit began, or
// another open holds its lock. Both must leave the typed text on the screen and pending in the
// buffer.
TEST(RecordBar, AFailedSaveIsReportedAndTheFormStaysInEditModeWithItsChanges) {
  enum class Other { ChangesTheRecord, HoldsItsLock };
  for (Other other : {Other::ChangesTheRecord, Other::HoldsItsLock}) {
    RoadsFolder f;
    MessageLog log;
    auto form = openForm(f);
    form->bar()->cmdNext->click();  // record 2
    form->bar()->cmdEdit->click();
    ASSERT_TRUE(form->bar()->EditMode);
    typeInto(form->box("ROADNAME1"), "MINE");

    // Another workstation.
    auto peer = xbase::Cursor::open(f.path("roads.dbf"), "peer");
    // The peer acts after Edit and after the typing, so the form's buffer is based on the record
    // as it was before.
    peer->gotoRecord(2);
    if (other == Other::ChangesTheRecord) peer->replace("roadname", xbase::Value::character("THEIRS"));
    else ASSERT_TRUE(peer->lockRecord());

    form->bar()->cmdAdd->click();  // Save
    // Stops here if nothing was reported, since the next check reads through the last message.
    ASSERT_FALSE(log.seen.empty());
    EXPECT_TRUE(log.last()->text.contains("not saved")) << log.last()->text.toStdString();
    EXPECT_TRUE(form->bar()->EditMode);
    EXPECT_EQ(form->bar()->cmdAdd->text(), "Save");
    EXPECT_EQ(form->shown("ROADNAME1"), "MINE");
    // The edit must survive in the buffer too, or a second Save would have nothing to write.
    EXPECT_TRUE(form->mainTable()->hasPendingChanges());

    if (other == Other::HoldsItsLock) {
      // Once the lock is free, Save again keeps what was typed.
      peer->unlockRecord();
      // The same button is pressed again with nothing retyped, so MINE can reach the file only
      // from what the failed Save kept.
      form->bar()->cmdAdd->click();
      EXPECT_FALSE(form->bar()->EditMode);
      peer.reset();
      auto check = xbase::Cursor::open(f.path("roads.dbf"), "check");
      check->gotoRecord(2);
      EXPECT_EQ(xbase::rtrim(check->text("roadname").bytes), "MINE");
    } else {
      // The other workstation's change stands; Revert shows it.
      form->bar()->cmdEdit->click();
      EXPECT_FALSE(form->bar()->EditMode);
      EXPECT_EQ(form->shown("ROADNAME1"), "THEIRS");
    }
  }
}

// A record merely being viewed may grow stale. It is read again when Edit starts, or for open
// forms when a batch job ends.
TEST(RecordBar, EditAndABatchJobsEndShowWhatAnotherOpenSavedWhileTheFormOnlyShowedTheRecord) {
  enum class Then { Edit, BatchJobEnds };
  for (Then then : {Then::Edit, Then::BatchJobEnds}) {
    RoadsFolder f;
    MessageLog log;
    auto form = openForm(f);
    form->bar()->cmdNext->click();  // record 2, read now
    const QString before = form->shown("ROADNAME1");
    {
      // The inner block closes the peer before the form is looked at again, so its change is
      // finished by then.
      auto peer = xbase::Cursor::open(f.path("roads.dbf"), "peer");  // another workstation, or a batch job
      peer->gotoRecord(2);
      peer->replace("roadname", xbase::Value::character("THEIRS"));
    }
    // Nothing has told the form to read again, so it still shows the old name.
    EXPECT_EQ(form->shown("ROADNAME1"), before);
    if (then == Then::BatchJobEnds) {
      // Takes no form as argument: it has to reach the open form by itself, and must not switch it
      // into edit mode.
      formbase::showStoredRecords();
      EXPECT_EQ(form->shown("ROADNAME1"), "THEIRS");
      EXPECT_FALSE(form->bar()->EditMode);
      continue;
    }
    // Edit reads the record afresh, so THEIRS becomes the starting point of the edit. With the old
    // copy as the base, Save would be refused as in the test above.
    form->bar()->cmdEdit->click();
    EXPECT_EQ(form->shown("ROADNAME1"), "THEIRS");
    typeInto(form->box("ROUTE1"), "R77");
    form->bar()->cmdAdd->click();  // Save: nothing changed while editing, nothing to refuse
    EXPECT_FALSE(form->bar()->EditMode);
    EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
    // Read back through a new cursor, which shows that the Save reached the file.
    EXPECT_EQ(routeOf(f, 2), "R77");
  }
}

TEST(RecordBar, AValueTheFieldCannotHoldIsRefusedAndSaveKeepsTheFormInEditMode) {
  RoadsFolder f;
  MessageLog log;
  RoadForm::Options o;
  // A mask wider than the field lets the box accept 12345, so the refusal has to come from writing
  // the field and not from the typing.
  o.secMask = "99999";  // the field holds 3 digits
  auto form = openForm(f, o);
  const std::string before = f.bytes("roads.dbf");
  form->bar()->cmdEdit->click();
  typeInto(form->box("SEC1"), "12345");
  form->box("ROUTE1")->setFocus();  // leaving the box writes it
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(form->shown("SEC1"), "12345");  // what was typed stays
  // The keyboard comes back to the box through the event loop, so events must run before the focus
  // is checked.
  fbtest::pump(20);
  EXPECT_EQ(form->focusWidget(), form->box("SEC1"));  // and the box takes the keyboard back
  form->bar()->cmdAdd->click();  // Save
  // Save tries the same value again and reports it a second time; it must not drop the text and
  // save the rest.
  EXPECT_EQ(log.seen.size(), 2u);
  EXPECT_TRUE(form->bar()->EditMode);
  EXPECT_EQ(form->shown("SEC1"), "12345");
  form->bar()->cmdEdit->click();  // Revert
  EXPECT_EQ(form->shown("SEC1"), "29");
  form.reset();
  EXPECT_TRUE(f.bytes("roads.dbf") == before);
}

TEST(RecordBar, EditOnAViewThatDoesNotSendUpdatesIsRefused) {
  RoadsFolder f;
  MessageLog log;
  RoadForm::Options o;
  o.readOnlyTable = true;
  auto form = openForm(f, o);
  form->bar()->cmdEdit->click();
  EXPECT_FALSE(form->bar()->EditMode);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0].text, "You cannot edit because the view(s) selected does not send updates.");
}

TEST(RecordBar, AFormWhoseTableIsMissingDoesNotOpen) {
  RoadsFolder f;
  std::filesystem::remove(f.path("roads.dbf"));
  MessageLog log;
  // Built directly, because load() is expected to fail here and its result is what the test is
  // about.
  RoadForm form(f.dir);
  EXPECT_FALSE(form.load());
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_TRUE(log.seen[0].text.contains("roads.dbf")) << log.seen[0].text.toStdString();
  EXPECT_EQ(log.seen[0].icon, formbase::MessageIcon::Stop);
}

// The browse answers in two ways at once: its return value says whether a choice was made, and the
// cursor's position says which. False goes back to the record shown before, true on a record shows
// that one, and true at the end of the table starts a new record.
TEST(RecordBar, BrowsePatternReturnsShowsTheChoiceOrStartsANewRecord) {
  enum class Leave { Esc, OnRecord, AtEnd };
  struct Case {
    Leave leave;
    bool editMode;      // afterwards
    uint32_t recno;     // afterwards; 0: the new record
  } cases[] = {{Leave::Esc, false, 4}, {Leave::OnRecord, false, 7}, {Leave::AtEnd, true, 0}};
  for (const auto& c : cases) {
    RoadsFolder f;
    MessageLog log;
    auto form = openForm(f);
    for (int i = 0; i < 3; ++i) form->bar()->cmdNext->click();  // record 4
    xbase::Cursor* t = form->mainTable();
    // Replaces the browse window with a function that moves the form's own cursor, as a browse
    // would, and leaves a filter set on it for the bar to deal with.
    form->browse = [&] {
      t->setFilter(xbase::Predicate::compare("recnum", xbase::CompareOp::Gt, xbase::Value::numeric(0)));
      t->first();
      switch (c.leave) {
        // The cursor is left on 5 on purpose: after Esc the form must return to record 4 by
        // itself.
        case Leave::Esc: t->gotoRecord(5); return false;
        case Leave::OnRecord: t->gotoRecord(7); return true;
        case Leave::AtEnd:
          t->last();
          t->skip(1);
          return true;
      }
      return false;
    };
    // Counted before the browse, since the end-of-table case appends a record that the Revert
    // below must take away again.
    uint32_t count = t->recordCount();
    form->bar()->cmdBrowse->click();
    EXPECT_EQ(form->bar()->EditMode, c.editMode);
    EXPECT_TRUE(log.seen.empty());
    if (c.leave == Leave::AtEnd) {
      EXPECT_TRUE(form->bar()->AddMode);
      EXPECT_FALSE(t->hasFilter());  // dropped before the new record
      EXPECT_EQ(form->shown("ROUTE1"), "");
      form->bar()->cmdEdit->click();
      EXPECT_EQ(t->recordCount(), count);
    } else {
      EXPECT_EQ(t->recno(), c.recno);
      EXPECT_EQ(form->shown("ROUTE1"), QString::fromStdString(routeOf(f, c.recno)));
      EXPECT_EQ(form->positioned, c.leave == Leave::OnRecord ? 1 : 0);  // Edit then Save
    }
  }
}

TEST(RecordBar, TheBaseBrowseChoosesARowWithCtrlW) {
  RoadsFolder f;
  MessageLog log;
  auto form = openForm(f);
  bool sawGrid = false;
  // Clicking Browse blocks inside the modal window's event loop, so the keys are queued beforehand
  // and run from within that loop.
  QTimer::singleShot(0, [&] {
    fbtest::pumpUntil([] { return QApplication::activeModalWidget() != nullptr; });
    QWidget* modal = QApplication::activeModalWidget();
    // If no window appears the function just ends, and sawGrid, still false, makes the test fail.
    if (!modal) return;
    sawGrid = modal->objectName() == "BaseBrowse";
    QWidget* grid = modal->findChild<QWidget*>();
    // The first child widget is a fallback; the table view is preferred, because the keys have to
    // go to the rows.
    for (QWidget* w : modal->findChildren<QWidget*>())
      if (w->inherits("QTableView")) grid = w;
    grid->setFocus();
    // Three steps down from record 1 select record 4, which Ctrl+W then chooses.
    for (int i = 0; i < 3; ++i) QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_W, Qt::ControlModifier);
  });
  form->bar()->cmdBrowse->click();
  EXPECT_TRUE(sawGrid);
  // The chosen row is a real record, so the form shows it in view mode and starts no new one.
  EXPECT_FALSE(form->bar()->EditMode);
  EXPECT_EQ(form->mainTable()->recno(), 4u);
  EXPECT_EQ(form->shown("ROUTE1"), QString::fromStdString(routeOf(f, 4)));
}
