// The inventory item form over the picker alias: save and revert, the close box, the
// right-aligned item number, the uniqueness of item number and location, the vendor lookup,
// the maintenance-code picker on entering a blank code, and a change saved elsewhere meanwhile.
#include "maintenance/forms/raw3_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "support/lookup_fixture.h"
#include "app_core/folder_paths.h"
#include "formbase/bound_controls.h"
#include "support/recording_io.h"
#include "formbase/core/lookup_request.h"
#include "formbase/core/registry.h"
#include "maintenance/item_form_rules.h"
#include "xbase/cursor.h"

namespace {

using lkt::N;
using lkt::S;

// Holds the table, the session and the recorded messages that one run of the form works on. Each
// test, or each pass of its loop, builds a new one, so saved edits do not carry over.
struct ItemFolder : lkt::LookupFixture {
  testing_io::RecordingIo messages;  // the form's messages; questions answered Yes
  std::vector<std::string> lookedUp;  // dispatcher:binding of the lookups asked for

  ItemFolder() {
    // EDIT is the third record, read back as index 2 of a column and reached elsewhere with
    // gotoRecord(3). PIPE stands at two locations, so a limit to MAIN shows one of them and hides
    // the other.
    table("raw", {{{{"tagnum", S("PIPE")}, {"loc", S("MAIN")}, {"acode", S("Y")}}},
                  {{{"tagnum", S("PIPE")}, {"loc", S("WEST")}, {"acode", S("Y")}}},
                  {{{"tagnum", S("EDIT")}, {"loc", S("MAIN")}, {"acode", S("Y")}, {"desc", S("BEFORE")}}}});
    messages.yes = true;
    // Takes the place of a real lookup: the request is noted as text, for example
    // vcodepop:rawpop.vcode, and no picker opens over the form.
    registry.setHook<formbase::LookupRunner>(
        [this](const formbase::LookupRequest& r) { lookedUp.push_back(r.dispatcher + ":" + r.binding); });
  }
  // The picker alias as the item picker leaves it to the form: unbuffered, limited to MAIN.
  xbase::Cursor& rawpop(const char* tagnum = "EDIT") {
    xbase::OpenOptions o;
    xbase::Cursor& c = session.open(ctx.tablePath("raw"), "rawpop", o);
    c.setFilter(xbase::Predicate::compare("loc", xbase::CompareOp::Eq, xbase::Value::character("MAIN")));
    // Leaves the record pointer on the wanted item, because the form edits the alias's current
    // record. The field is fixed in width, so its padding is trimmed before comparing.
    for (c.first(); !c.eof(); c.skip(1))
      if (xbase::rtrim(c.text("tagnum").bytes) == tagnum) break;
    return c;
  }
  // The file is left empty, as its presence alone is what switches the option on.
  void marker(const char* name) { std::ofstream(app_core::markerPath(folder.str(), name)) << ""; }

  // Opens the form, runs `steps` on it once shown, and returns `keepedit`.
  bool run(const std::function<void(maintenance::Raw3Dialog&)>& steps) {
    // runRaw3 returns only once the form has closed, so the steps have to run from inside its
    // event loop. The timer is started beforehand and looks for the visible form every 10
    // milliseconds. The steps must end by closing the form, or the call does not come back.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<maintenance::Raw3Dialog*>(w); d && d->isVisible()) {
          // The timer stops before the steps run, because `type` processes events and a further
          // tick would start the same steps again inside themselves.
          poll->stop();
          poll->deleteLater();
          steps(*d);
          return;
        }
    });
    poll->start(10);
    formbase::FormContext c;
    c.dataFolder = folder.str();
    c.programFolder = folder.str();
    c.session = &session;
    c.variables = &vars;
    c.registry = &registry;
    c.io = &messages;
    return maintenance::runRaw3(c, folder.str());
  }
  // Reads the column from the table file rather than from the form's cursor, so edits still held
  // in a buffer do not count as stored.
  std::vector<std::string> stored(const char* field) {
    std::vector<std::string> out;
    for (const auto& v : th::column(ctx.tablePath("raw"), field)) out.push_back(xbase::rtrim(v));
    return out;
  }
};

// Types into a box and leaves it.
void type(maintenance::Raw3Dialog& d, const char* field, const char* text) {
  // Controls are registered under the picker alias, so the field desc is found as rawpop.desc.
  formbase::BoundControl* box = d.fields().control(std::string("rawpop.") + field);
  qobject_cast<QLineEdit*>(box->widget())->setText(text);
  // Setting the text from code moves no focus, so leaving the box has to be signalled by hand.
  // That is what sets off the checks and lookups tied to the field.
  box->left();
  QApplication::processEvents();  // a refusal is said once the focus has come back
}

void click(maintenance::Raw3Dialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }

TEST(Raw3, SaveStoresRevertAndTheCloseBoxDiscard) {
  struct Case {
    const char* what;
    std::function<void(maintenance::Raw3Dialog&)> end;
    bool keep;
  };
  const std::vector<Case> cases = {
      {"save", [](maintenance::Raw3Dialog& d) { click(d, "endEditSave"); }, true},
      {"revert", [](maintenance::Raw3Dialog& d) { click(d, "endEditRevert"); }, false},
      {"close box", [](maintenance::Raw3Dialog& d) { d.close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemFolder f;
    xbase::Cursor& items = f.rawpop();
    // The result must be true for a save and false for both ways of discarding, since the caller
    // learns from it whether the edit was kept.
    EXPECT_EQ(f.run([&](maintenance::Raw3Dialog& d) {
      type(d, "desc", "AFTER");
      c.end(d);
    }),
              c.keep);
    EXPECT_EQ(f.stored("desc").at(2), c.keep ? "AFTER" : "BEFORE");
    // The alias belongs to the caller, which goes on using it after the form. It has to come back
    // as it was handed over: no pending edit and no buffering.
    EXPECT_FALSE(items.hasPendingChanges());
    EXPECT_EQ(items.buffering(), xbase::Buffering::None);
  }
}

TEST(Raw3, AnItemNumberAndLocationThatAnotherListedItemHoldsIsRefused) {
  ItemFolder f;
  f.rawpop();
  f.run([&](maintenance::Raw3Dialog& d) {
    const std::vector<std::string> refused{maintenance::kItemExists};
    type(d, "tagnum", "PIPE");  // PIPE at MAIN
    EXPECT_EQ(f.messages.shown, refused);
    f.messages.shown.clear();
    // Moving to EAST first makes the pair unique, as no row holds PIPE there, so typing the same
    // number again is accepted. The recorded messages are cleared between steps so that each check
    // sees its own refusal.
    type(d, "loc", "EAST");
    type(d, "tagnum", "PIPE");
    EXPECT_TRUE(f.messages.shown.empty());
    type(d, "loc", "MAIN");  // back to MAIN: refused on leaving the location
    EXPECT_EQ(f.messages.shown, refused);
    f.messages.shown.clear();
    type(d, "loc", "WEST");  // WEST holds PIPE, but the picker's limit hides it
    EXPECT_TRUE(f.messages.shown.empty());
    click(d, "endEditSave");
  });
  EXPECT_EQ(f.stored("tagnum").at(2), "PIPE");
  EXPECT_EQ(f.stored("loc").at(2), "WEST");
}

TEST(Raw3, SaveChecksAgainAndRefusesADuplicateRevertDoesNot) {
  ItemFolder f;
  xbase::Cursor& items = f.rawpop();
  bool closedBySave = true;
  EXPECT_FALSE(f.run([&](maintenance::Raw3Dialog& d) {
    items.replaceText("tagnum", "PIPE");  // written by a pop-up, never left through its box
    // Called directly instead of through the button to get its answer: false means the form stayed
    // open. The leave check did not run for this value, so the refusal has to come from the save
    // itself.
    closedBySave = d.endEditSave();
    // The duplicate is still in the buffer here. Revert has to close the form regardless, or the
    // user could not get out of it.
    click(d, "endEditRevert");
  }));
  EXPECT_FALSE(closedBySave);
  EXPECT_EQ(f.stored("tagnum").at(2), "EDIT");
}

TEST(Raw3, UnderRightjAnItemNumberIsRightAligned) {
  ItemFolder f;
  f.marker("rightj");
  f.rawpop();
  f.run([&](maintenance::Raw3Dialog& d) {
    type(d, "tagnum", "ABCD");
    click(d, "endEditSave");
  });
  // Read without trimming, since the leading blanks are the point: the field is 18 wide, so four
  // letters get 14 blanks before them.
  EXPECT_EQ(th::column(f.ctx.tablePath("raw"), "tagnum").at(2), std::string(14, ' ') + "ABCD");
  EXPECT_EQ(maintenance::rightAlignedItem(""), std::string(18, ' '));
  // Blanks already in front count as part of the text: the four characters of "  AB" get 14 more,
  // which gives 16 blanks and then AB.
  EXPECT_EQ(maintenance::rightAlignedItem("  AB"), std::string(14, ' ') + "  AB");
}

TEST(Raw3, TheVendorComesFromAnOpenVendorTableOnly) {
  for (bool open : {true, false}) {
    ItemFolder f;
    f.table("name",
            {{{{"vendorno", N(12)}, {"supnam", S("ACME")}, {"hphone", S("555-0100")}, {"account", S("100-1")}}}});
    // The vendor table exists on disk in both passes; what differs is whether the session holds it
    // open as name2, ordered by supnum. With it closed the form must fill in nothing.
    if (open) f.session.open(f.ctx.tablePath("name"), "name2", {}).setOrder("supnum");
    f.rawpop();
    f.run([&](maintenance::Raw3Dialog& d) {
      // Typed before the vendor number so that the effect on it shows: vendor 12 replaces OLD with
      // its account 100-1, and without the open table OLD stays.
      type(d, "code", "OLD");
      type(d, "supnum", "12");
      click(d, "endEditSave");
    });
    EXPECT_EQ(f.stored("supname").at(2), open ? "ACME" : "") << open;
    EXPECT_EQ(f.stored("code").at(2), open ? "100-1" : "OLD") << open;
  }
}

TEST(Raw3, ABlankMaintenanceCodeAsksForItsPickerUnlessNopopk) {
  for (bool nopopk : {false, true}) {
    ItemFolder f;
    if (nopopk) f.marker("nopopk");
    f.rawpop();
    f.run([&](maintenance::Raw3Dialog& d) {
      // the box is labelled as the fleet's, beside it on its line
      auto* fleet = d.findChild<QLabel*>("lblFleet");
      QWidget* box = d.fields().control("rawpop.vcode")->widget();
      EXPECT_TRUE(fleet && fleet->text() == "FLEET" && fleet->isVisible());
      if (fleet) {
        // Positions are mapped to the dialog first, because the label and the box may sit in
        // different parents. Their middles may differ by up to half the height of the box.
        EXPECT_GT(fleet->mapTo(&d, QPoint(0, 0)).x(), box->mapTo(&d, QPoint(0, 0)).x());
        EXPECT_NEAR(fleet->mapTo(&d, QPoint(0, fleet->height() / 2)).y(),
                    box->mapTo(&d, QPoint(0, box->height() / 2)).y(), box->height() / 2);
      }
      // Signals the entry by hand, with no focus change needed. EDIT was stored without a vcode,
      // so the box is blank, which is the condition for asking.
      d.fields().control("rawpop.vcode")->entered();
      click(d, "endEditRevert");
    });
    EXPECT_EQ(f.lookedUp, nopopk ? std::vector<std::string>{} : std::vector<std::string>{"vcodepop:rawpop.vcode"});
  }
}

TEST(Raw3, AChangeSavedElsewhereMeanwhileIsWrittenOverOnlyWhenTheUserSays) {
  for (bool yes : {true, false}) {
    ItemFolder f;
    f.messages.yes = yes;
    f.rawpop();
    bool saved = false;
    f.run([&](maintenance::Raw3Dialog& d) {
      type(d, "desc", "MINE");
      {  // another workstation saves the same item
        xbase::OpenOptions o;
        o.buffering = xbase::Buffering::Row;
        auto other = xbase::Cursor::open(f.ctx.tablePath("raw"), "other", o);
        // Record 3 is EDIT, the item the form has open. The commit comes after the form has taken
        // MINE into its buffer and before it saves, so the save finds a stored row that differs
        // from the one it read.
        other->gotoRecord(3);
        other->replaceText("desc", "THEIRS");
        other->commit();
        other->close();
      }
      saved = d.endEditSave();
      // Answering No makes the save return false and leaves the form open, so revert has to close
      // it for the run to end.
      if (!saved) click(d, "endEditRevert");
    });
    // One question is expected under both answers: No must not ask again, and the revert after it
    // asks nothing.
    EXPECT_EQ(f.messages.questions.size(), 1u);
    EXPECT_EQ(saved, yes);
    EXPECT_EQ(f.stored("desc").at(2), yes ? "MINE" : "THEIRS");
  }
}

}  // namespace
