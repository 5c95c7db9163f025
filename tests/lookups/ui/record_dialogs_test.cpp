// The one-record dialogs on their common base: End Edit/SAVE stays open while a box refuses its
// value and the close box then keeps nothing; the dialog opens on the record as stored and asks
// before writing over a change saved elsewhere meanwhile; the road section dialog's boxes reach
// their pickers.
#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "calllog/forms/kvroada_dialog.h"
#include "calllog/forms/zloga_dialog.h"
#include "formbase/bound_controls.h"
#include "formbase/record_dialog.h"
#include "inventory/ui/signa_dialog.h"
#include "support/lookup_fixture.h"
#include "lookups/ui/form_lookups.h"
#include "maintenance/forms/raw3_dialog.h"
#include "support/window_script.h"
#include "xbase/cursor.h"

namespace {

using lkt::N;
using lkt::S;

// Does `steps` in the first record dialog that shows.
void onDialog(const std::function<void(formbase::RecordDialog&)>& steps) {
  // The dialog blocks its opener, so `onDialog` has to be called before the code that opens it;
  // this timer then fires from the dialog's own event loop.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<formbase::RecordDialog*>(w); d && d->isVisible()) {
        // Stopped before `steps` runs: a step may spin the event loop again, and another tick
        // would start the steps a second time. `deleteLater` is used because the lambda still
        // running belongs to this timer.
        poll->stop();
        poll->deleteLater();
        steps(*d);
        return;
      }
  });
  poll->start(10);
}

// Finds the box by its binding, gives it the focus and sets its text without leaving it. A missing
// binding ends only this helper, since ASSERT_NE returns from the function it stands in; the
// caller's steps go on.
void typeInto(formbase::RecordDialog& d, const char* binding, const char* text) {
  formbase::BoundControl* box = d.fields().control(binding);
  ASSERT_NE(box, nullptr) << binding;
  box->widget()->setFocus();
  qobject_cast<QLineEdit*>(box->widget())->setText(text);
}

// Makes the tables the four dialogs and their lookups work on, and collects what they say and ask
// in `messages`. `context()` hands out pointers into the fixture, so a context must not outlive
// it.
struct Dialogs : lkt::LookupFixture {
  testing_io::RecordingIo messages;
  Dialogs() {
    // All tables get made here; the calls below give rows to three of them. `rdmast` stays empty,
    // which the kvroada case relies on for its "(none)".
    for (const char* t : {"zlog", "rdmast", "town", "zprior", "zuser", "zname", "moptab", "sign", "raw"}) table(t);
    table("zlog", {{{{"logno", S("1")}, {"fname", S("ANN")}}}});
    table("sign", {{{{"sign_id", S("                   7")}, {"sign_no", S("S-100")}}}});
    // PIPE is there to collide with: the raw3 case edits record 2, EDIT, and typing PIPE as its
    // tag is refused as a duplicate.
    table("raw", {{{{"tagnum", S("PIPE")}, {"loc", S("MAIN")}, {"acode", S("Y")}}},
                  {{{"tagnum", S("EDIT")}, {"loc", S("MAIN")}, {"acode", S("Y")}, {"desc", S("BEFORE")}}}});
    lkui::addFormLookups(registry);
    ctx.form.io = &messages;  // a record form opened from the lookups speaks there
  }
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = folder.str();
    c.programFolder = folder.str();
    c.session = &session;
    c.variables = &vars;
    c.registry = &registry;
    c.io = &messages;
    return c;
  }
  // The session keeps the cursor under `alias`, so the tests find it again with
  // `session.cursor(alias)`. It stands on the first record until the case moves it.
  xbase::Cursor& open(const char* table, const char* alias, xbase::Buffering b = xbase::Buffering::None) {
    xbase::OpenOptions o;
    o.buffering = b;
    xbase::Cursor& c = session.open(ctx.tablePath(table), alias, o);
    c.first();
    return c;
  }
  // What is stored in a field of a table's record `recno`, as another workstation reads it.
  std::string stored(const char* table, const char* field, uint32_t recno = 1) {
    // A cursor of its own, outside the session, does not see edits still buffered there, so this
    // tells a committed change from a pending one.
    auto c = xbase::Cursor::open(ctx.tablePath(table));
    // An appended record that was never committed does not exist for this cursor, which is how
    // kvroada's unsaved road section shows.
    if (!c->gotoRecord(recno)) return "(none)";
    return xbase::rtrim(c->text(field).bytes);
  }
};

// How each dialog is opened on its table's current record, and a box it refuses.
struct DialogCase {
  const char* name;
  std::function<bool(Dialogs&)> run;  // the dialog's answer
  const char* changed;                // a box typed first, with a value it takes
  const char* value;
  const char* refusing;               // then a box with a value it refuses, with its words
  const char* bad;
  const char* refusal;
  const char* table;                  // where `changed` is stored, under which alias, in which record
  const char* alias;
  uint32_t recno;
  const char* before;                 // and what it held
};

// Each `run` opens its table, moves to the record, shows the dialog and returns its answer only
// when the dialog has closed. It needs a new `Dialogs`, as the record numbers and old values count
// on untouched tables.
std::vector<DialogCase> dialogCases() {
  return {
      {"zloga",
       [](Dialogs& f) {
         // Table buffering holds the edit back until someone commits or reverts; the dialog's
         // answer tells this caller which.
         f.open("zlog", "zlog", xbase::Buffering::Table);
         bool keep = calllog::runZloga(f.session, f.context(), f.io, nullptr);
         // Dropping the buffer is the caller's part after a refusal: ANN stays stored and no
         // change is left pending.
         if (!keep) f.session.cursor("zlog").revert();
         return keep;
       },
       "zlog.fname", "BOB", "zlog.date", "02/30/2024", "Please enter a valid date (MM/DD/YYYY).", "zlog", "zlog", 1, "ANN"},
      {"kvroada",
       [](Dialogs& f) {
         // The new record lives only in the buffer, so record 1 is not stored until the commit.
         // There is no revert here as in zloga, yet the first test still expects nothing pending
         // after the dialog is closed.
         xbase::Cursor& rdmast = f.open("rdmast", "rdmast", xbase::Buffering::Table);
         rdmast.appendBlank();
         rdmast.replaceText("loccode", "TR9    004");
         return calllog::runKvroada(f.session, f.context(), nullptr);
       },
       "rdmast.roadname", "TOWNLINE RD", "rdmast.truckpct", "101", "PERCENTAGE SHOULD BE 100 OR LESS", "rdmast",
       "rdmast", 1, "(none)"},
      {"signa",
       [](Dialogs& f) {
         // The alias differs from the table name, which is why a case carries both: bindings and
         // `session.cursor` use sign2, reading back uses sign.
         f.open("sign", "sign2");
         inventory::SignaDialog form(f.ctx);
         return form.exec();
       },
       "sign2.desc", "STOP AHEAD", "sign2.dateer", "13/01/2024", "Please enter a valid date (MM/DD/YYYY).", "sign", "sign2", 1, ""},
      {"raw3",
       [](Dialogs& f) {
         xbase::Cursor& rawpop = f.open("raw", "rawpop");
         rawpop.gotoRecord(2);
         return maintenance::runRaw3(f.context(), f.folder.str());
       },
       "rawpop.desc", "AFTER", "rawpop.tagnum", "PIPE", "Item already exists", "raw", "rawpop", 2, "BEFORE"},
  };
}

// Takes the field name from behind the dot, so "zlog.fname" gives "fname", and reads it from the
// case's table, because the part before the dot is an alias.
std::string storedChange(Dialogs& f, const DialogCase& c) {
  const std::string field = std::string(c.changed).substr(std::string(c.changed).find('.') + 1);
  return f.stored(c.table, field.c_str(), c.recno);
}

// The first box gets a good value and is left, then the second gets a bad one. Save must refuse,
// say why and put the focus on the bad box; closing the window must then drop the good value too.
TEST(RecordDialogs, SaveStaysOpenWhileABoxRefusesAndTheCloseBoxThenKeepsNothing) {
  for (const DialogCase& c : dialogCases()) {
    SCOPED_TRACE(c.name);
    Dialogs f;
    bool openAfterSave = false;
    onDialog([&](formbase::RecordDialog& d) {
      typeInto(d, c.changed, c.value);
      d.fields().control(c.changed)->left();
      typeInto(d, c.refusing, c.bad);
      // A click made in code does not move the focus, so the bad box has not been left by it and
      // Save itself has to check that box.
      d.findChild<QPushButton*>("endEditSave")->click();
      // Noted here and checked after `run`, because the dialog is gone by then.
      openAfterSave = d.isVisible();
      EXPECT_EQ(d.focusWidget(), d.fields().control(c.refusing)->widget());
      // Ends the dialog's event loop; with the refused value still in its box, `run` below would
      // otherwise not return.
      d.close();
    });
    EXPECT_FALSE(c.run(f));
    EXPECT_TRUE(openAfterSave);
    const std::vector<std::string> said = f.messages.texts();
    EXPECT_NE(std::find(said.begin(), said.end(), std::string(c.refusal)), said.end());
    EXPECT_EQ(storedChange(f, c), c.before);
    EXPECT_FALSE(f.session.cursor(c.alias).hasPendingChanges());
  }
}

// The typed box is not left before Save, so this also shows that Save takes over the value of the
// box still being edited.
TEST(RecordDialogs, SaveWithEveryBoxAcceptedKeepsTheEdit) {
  for (const DialogCase& c : dialogCases()) {
    SCOPED_TRACE(c.name);
    Dialogs f;
    onDialog([&](formbase::RecordDialog& d) {
      typeInto(d, c.changed, c.value);
      d.findChild<QPushButton*>("endEditSave")->click();
    });
    EXPECT_TRUE(c.run(f));
    xbase::Cursor& edited = f.session.cursor(c.alias);
    // signa and raw3 work on unbuffered tables and have nothing to commit. For kvroada this commit
    // is what makes record 1 exist.
    if (edited.hasPendingChanges()) edited.commit();  // the caller's part, for zloga and kvroada
    EXPECT_EQ(storedChange(f, c), c.value);
  }
}

// Another workstation's save, through an open of its own.
void savedElsewhere(Dialogs& f, const char* field, const char* text) {
  auto other = xbase::Cursor::open(f.ctx.tablePath("zlog"));
  other->first();
  other->replaceText(field, text);
}

// Two outside changes are told apart. CARL is saved before the dialog opens and must simply be
// shown; DOE is saved while it is open and must raise the question. Yes writes B2 and closes, No
// writes nothing and leaves the dialog open.
TEST(RecordDialogs, TheCallShownIsTheStoredOneAndAChangeSavedMeanwhileIsWrittenOverOnlyOnYes) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Dialogs f;
    f.open("zlog", "zlog", xbase::Buffering::Table);
    savedElsewhere(f, "fname", "CARL");  // after the browse read the call
    std::vector<std::string> asked;
    // Set before the dialog runs, as the question is answered from this flag while `endEditSave`
    // is still working.
    f.messages.yes = yes;
    bool openAfterNo = false;
    QString shownName;
    onDialog([&](formbase::RecordDialog& d) {
      shownName = d.fields().control("zlog.fname")->text();
      typeInto(d, "zlog.invoice", "B2");
      d.fields().control("zlog.invoice")->left();
      savedElsewhere(f, "lname", "DOE");  // while the dialog is open
      d.endEditSave();
      openAfterNo = d.isVisible();
      // After Yes the dialog has closed itself; after No it must be closed here or `runZloga`
      // would not return.
      if (openAfterNo) d.close();
    });
    const bool keep = calllog::runZloga(f.session, f.context(), f.io, nullptr);
    asked = f.messages.questions;
    EXPECT_EQ(shownName, "CARL");
    // Exactly one question: the change made before opening does not count. It also guards the
    // index below.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], formbase::RecordDialog::writeOverQuestion("call").toStdString());
    EXPECT_EQ(keep, yes);
    EXPECT_EQ(openAfterNo, !yes);
    if (keep) f.session.cursor("zlog").commit();
    EXPECT_EQ(f.stored("zlog", "invoice"), yes ? "B2" : "");
    // CARL must survive the Yes as well: the save may not put back the ANN that the browse had
    // read.
    EXPECT_EQ(f.stored("zlog", "fname"), "CARL");
  }
}

// Presses F10 in nine boxes and compares the pickers shown, in order, with the expected list. A
// tenth box, the notes, has no picker and must answer with a message instead.
TEST(RecordDialogs, F10InTheRoadSectionDialogsBoxesOpensTheirPickers) {
  Dialogs f;
  f.table("hvtfmast");
  for (const char* t : {"rdclass", "rdtype"}) f.table(t);
  // Has to exist before the first picker opens, since it records the names in `shown`.
  lkui::WindowScript script;
  const std::vector<std::pair<const char*, const char*>> boxes = {
      {"rdmast.route", "getroute"},     {"rdmast.roadname", "getroad"}, {"rdmast.loccode", "getrdsec"},
      {"rdmast.snroute", "getsnrte"},   {"rdmast.subdiv", "getsubd"},   {"rdmast.twp", "gettwp"},
      {"rdmast.inspector", "getemp"},   {"rdmast.class", "getclass"},   {"rdmast.type", "gettype"},
  };
  onDialog([&](formbase::RecordDialog& d) {
    for (auto [binding, picker] : boxes) {
      QWidget* box = d.fields().control(binding)->widget();
      lkui::press(box, Qt::Key_F10);
    }
    lkui::press(d.fields().control("rdmast.notes")->widget(), Qt::Key_F10);
    // Closes the dialog without saving, so that `runKvroada` returns.
    d.endEditRevert();
  });
  xbase::Cursor& rdmast = f.open("rdmast", "rdmast", xbase::Buffering::Table);
  rdmast.appendBlank();
  calllog::runKvroada(f.session, f.context(), nullptr);
  std::vector<std::string> want;
  for (auto [binding, picker] : boxes) want.push_back(picker);
  EXPECT_EQ(script.shown, want);
  ASSERT_FALSE(f.messages.seen.empty());
  EXPECT_EQ(f.messages.seen.back().text, "Popup selection is not available for this field");
}

}  // namespace
