// The sign record form over a sign of the picker alias: its rules on leaving a box, its pop-up
// key, its Save and Revert and close box, and "Add NEW Sign" from the log through the real form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "support/lookup_fixture.h"
#include "support/window_script.h"
#include "app_core/folder_paths.h"
#include "formbase/bound_controls.h"
#include "inventory/ui/signa_dialog.h"
#include "inventory/registrations.h"
#include "lookups/ui/form_lookups.h"
#include "lookups/ui/window_host.h"
#include "support/qt/event_pump.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::N;
using lkt::S;
using xbase::Value;

// A sign table with one sign, open as `sign2` among the caller's tables on that sign.
struct SignaFixture : lkt::LookupFixture {
  // Records the form's messages instead of showing them. A test that needs a Yes or No answer puts
  // its own recorder in ctx.form.io before the form runs.
  testing_io::RecordingIo messages;
  // The date is fixed so that a new sign's date can be compared exactly. A setting not in this map
  // reads as an empty string.
  std::map<std::string, std::string> settings{{"cfsysdate", "20261227"}};
  // The fields passed in are added to the one sign's ID and number. The table has to exist before
  // it is opened as sign2, and first() puts that alias on the sign the form will edit.
  SignaFixture(const lkt::Row& sign = {}) {
    lkui::addFormLookups(registry);
    ctx.form.io = &messages;
    // The lambda holds this fixture's address, so a fixture must stay where it was built and
    // outlive the forms run on it.
    ctx.form.setting = [this](std::string_view n) {
      auto it = settings.find(std::string(n));
      return it == settings.end() ? std::string() : it->second;
    };
    settings["cfsysdrv"] = "";
    // Ends in a slash, the same prefix markerFile uses, so the form finds the marker files a test
    // puts in the folder.
    settings["cfi"] = folder.str() + "/";
    lkt::Row row = {{"sign_id", S("                   7")}, {"sign_no", S("S-100")}};
    for (const auto& f : sign) row.push_back(f);
    table("sign", {{row}});
    // The two counters are separate: nextnum 41 becomes the ID of the next sign added, and
    // lastsign 100 makes 101 the next sign number.
    table("signnum", {{{{"nextnum", S("                  41")}, {"lastsign", S("100")}}}});
    session.open(ctx.tablePath("sign"), "sign2").first();
  }
  // The file is left empty, as its presence alone switches a rule on. The temporary stream closes
  // at the end of the statement, so the file is there before the form opens.
  void markerFile(const char* name) { std::ofstream(app_core::markerPath(folder.str() + "/", name)) << ""; }
  // Runs the form, does `steps` in it once it shows, and answers `keepedit`.
  bool run(const std::function<void(inventory::SignaDialog&)>& steps) {
    // Must be armed before exec(), which does not return until the form closes; the timer then
    // fires inside the form's own event loop. For the same reason the steps have to end by closing
    // the form, through Save, Revert or the close box.
    onForm(steps);
    inventory::SignaDialog form(ctx);
    return form.exec();
  }
  // Does `steps` in the sign form as soon as one shows.
  static void onForm(const std::function<void(inventory::SignaDialog&)>& steps) {
    auto* poll = new QTimer(qApp);
    // The steps are captured by copy because the timer fires after onForm has returned.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, steps] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<inventory::SignaDialog*>(w); d && d->isVisible()) {
          // Stopped before the steps run: they may open an event loop of their own, and another
          // tick there would start them a second time. deleteLater is used since the timer cannot
          // be destroyed from inside its own signal.
          poll->stop();
          poll->deleteLater();
          steps(*d);
          return;
        }
    });
    poll->start(10);
  }
  // Reads the first record through a second cursor on the file, so it sees what was saved and not
  // what still sits in sign2's buffer. Numbers come back in short form, 528 and not 528.0000; text
  // keeps its padding, which is why many callers trim it.
  std::string stored(const char* field) {
    auto c = xbase::Cursor::open(ctx.tablePath("sign"));
    c->first();
    const xbase::Value v = c->get(field);
    if (v.kind == xbase::ValueKind::Numeric) return QString::number(v.number, 'g', 10).toStdString();
    return c->text(field).bytes;
  }
};

// Puts the text in and then calls left() itself, so the box's leave rule runs at a known point and
// not when the focus happens to move. The binding must be that of a line edit. A failed ASSERT
// ends this helper only, not the test that called it.
void type(inventory::SignaDialog& d, const char* binding, const QString& text) {
  formbase::BoundControl* box = d.fields().control(binding);
  ASSERT_NE(box, nullptr) << binding;
  box->widget()->setFocus();
  qobject_cast<QLineEdit*>(box->widget())->setText(text);
  box->left();
}
void save(inventory::SignaDialog& d) { d.findChild<QPushButton*>("endEditSave")->click(); }

// A mile is 5280 feet: 0.1 miles fills in 528 feet, and 1000 feet gives 1000 / 5280 = 0.1894 miles
// at four decimals. With both boxes filled, as in 0.1 and 100, neither is recomputed even though
// they disagree, and two zeros stay zero.
TEST(Signa, MilesAndFeetEachFollowTheOtherOnlyWhileItIsZero) {
  struct Case {
    double miles, feet;
    const char* left;  // the box left
    const char* wantMiles;
    const char* wantFeet;
  };
  for (const Case& c : {Case{0.1, 0, "sign2.log_point", "0.1", "528"}, Case{0, 1000, "sign2.log_feet", "0.1894", "1000"},
                        Case{0.1, 100, "sign2.log_point", "0.1", "100"}, Case{0.1, 100, "sign2.log_feet", "0.1", "100"},
                        Case{0, 0, "sign2.log_point", "0", "0"}, Case{0, 0, "sign2.log_feet", "0", "0"}}) {
    SignaFixture f({{"log_point", N(c.miles)}, {"log_feet", N(c.feet)}});
    // A form closed by Save answers true; Revert and the close box answer false.
    EXPECT_TRUE(f.run([&](inventory::SignaDialog& d) {
      formbase::BoundControl* box = d.fields().control(c.left);
      box->widget()->setFocus();
      // Left without any typing, so the rule works from the values the sign already held.
      box->left();
      save(d);
    }));
    EXPECT_EQ(f.stored("log_point"), c.wantMiles) << c.left << " " << c.miles << "/" << c.feet;
    EXPECT_EQ(f.stored("log_feet"), c.wantFeet) << c.left << " " << c.miles << "/" << c.feet;
  }
}

// With the rightb marker, 123 is stored behind 17 blanks to fill the 20 places; without it the
// blanks follow. With telba, the 600 and the offset 300 add up to 900 feet, and 900 / 5280 =
// 0.1705 miles. Without the markers both measures stay 0.
TEST(Signa, RightbRightAlignsTheSignNumberAndTelbaComputesTheLogPoint) {
  for (bool marked : {false, true}) {
    SignaFixture f({{"inter_rout", S("600")}, {"offset", S("300")}});
    if (marked) {
      f.markerFile("rightb");
      f.markerFile("telba");
    }
    f.run([&](inventory::SignaDialog& d) {
      type(d, "sign2.sign_no", "123");
      formbase::BoundControl* route = d.fields().control("sign2.inter_rout");
      route->widget()->setFocus();
      route->left();
      save(d);
    });
    EXPECT_EQ(f.stored("sign_no"), marked ? std::string(17, ' ') + "123" : "123" + std::string(17, ' ')) << marked;
    EXPECT_EQ(f.stored("log_feet"), marked ? "900" : "0") << marked;
    EXPECT_EQ(f.stored("log_point"), marked ? "0.1705" : "0") << marked;
  }
  // A blank number with the rightb rule on must still be stored as blank.
  SignaFixture blank;
  blank.markerFile("rightb");
  blank.run([&](inventory::SignaDialog& d) {
    type(d, "sign2.sign_no", "");
    save(d);
  });
  EXPECT_EQ(xbase::rtrim(blank.stored("sign_no")), "");
  // Only a number at the front counts: a letter first gives 0, while leading blanks are skipped
  // and the text after the digits is ignored.
  EXPECT_EQ(inventory::SignaDialog::leadingValue("N600"), 0);
  EXPECT_EQ(inventory::SignaDialog::leadingValue(" 12.5 FT"), 12.5);
}

// The description is replaced even though one was typed, and the blank colours are filled in. Cost
// and size already hold 12.5 and 30X30, so the legend's 40 and 36X36 are not taken.
TEST(Signa, LeavingTheCodeFillsTheLegendDefaultsEveryTime) {
  SignaFixture f({{"legend", S("R1-1")}, {"desc", S("TYPED")}, {"cost", N(12.5)}, {"size", S("30X30")}});
  f.table("sleg", {{{{"legend", S("R1-1")}, {"ldesc", S("STOP")}, {"back_color", S("RED")}, {"leg_color", S("WHITE")},
                     {"size", S("36X36")}, {"lprice", N(40)}}}});
  f.run([&](inventory::SignaDialog& d) {
    formbase::BoundControl* code = d.fields().control("sign2.legend");
    code->widget()->setFocus();
    code->left();  // unchanged, and still looked up
    save(d);
  });
  EXPECT_EQ(xbase::rtrim(f.stored("desc")), "STOP");
  EXPECT_EQ(f.stored("cost"), "12.5");
  EXPECT_EQ(xbase::rtrim(f.stored("back_color")), "RED");
  EXPECT_EQ(xbase::rtrim(f.stored("leg_color")), "WHITE");
  EXPECT_EQ(xbase::rtrim(f.stored("size")), "30X30");
}

// The road name and the new number live in the sign's buffer and go with it. The sign number
// counter is written when F5 takes a number, so lastsign stays at 101 and the discarded number is
// not handed out again.
TEST(Signa, RevertAndTheCloseBoxDiscardTheEditsButNotTheCounterAndTheBufferingEnds) {
  for (bool closeBox : {false, true}) {
    SignaFixture f;
    bool keep = f.run([&](inventory::SignaDialog& d) {
      type(d, "sign2.road_name", "ELM");
      lkui::press(d.fields().control("sign2.sign_no")->widget(), Qt::Key_F5);  // the next sign number
      if (closeBox)
        d.close();
      else
        d.findChild<QPushButton*>("endEditRevert")->click();
    });
    EXPECT_FALSE(keep);
    EXPECT_EQ(xbase::rtrim(f.stored("road_name")), "") << closeBox;
    EXPECT_EQ(xbase::rtrim(f.stored("sign_no")), "S-100") << closeBox;
    auto counter = xbase::Cursor::open(f.ctx.tablePath("signnum"));
    counter->first();
    EXPECT_EQ(xbase::rtrim(counter->text("lastsign").bytes), "101") << closeBox;
    // The alias belongs to the caller, so the form has to hand it back without the buffering it
    // edited under.
    EXPECT_EQ(f.session.cursor("sign2").buffering(), xbase::Buffering::None) << closeBox;
  }
}

TEST(Signa, ADropDownPassesItsBindingNameAndAButtonAsksForATextBox) {
  SignaFixture f;
  f.run([&](inventory::SignaDialog& d) {
    lkui::press(d.fields().control("sign2.activity")->widget(), Qt::Key_F5);
    lkui::press(d.findChild<QPushButton*>("showMap"), Qt::Key_F5);
    // Closes the form so that exec() can return; the two messages were recorded and are compared
    // afterwards.
    d.findChild<QPushButton*>("endEditRevert")->click();
  });
  EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{"Popup selection is not available for this field",
                                                      "Place cursor in textbox first"}));
}

// Yes writes the form's whole record, so the other workstation's THEIRS goes back to blank along
// with MINE being saved. No writes nothing, leaves THEIRS in the file and keeps the form open with
// its edits.
TEST(Signa, SaveAsksBeforeWritingOverAChangeSavedElsewhereAndKeepsTheFormOnNo) {
  for (bool writeOver : {false, true}) {
    SignaFixture f;
    testing_io::RecordingIo asked;
    asked.yes = writeOver;
    f.ctx.form.io = &asked;
    bool openAfterNo = false;
    f.run([&](inventory::SignaDialog& d) {
      type(d, "sign2.road_name", "MINE");
      // Another workstation saves the same sign meanwhile.
      auto other = xbase::Cursor::open(f.ctx.tablePath("sign"));
      other->first();
      // Made through a cursor of its own after the form began its edit, so the record in the file
      // no longer matches the one the form started from.
      other->replaceText("lot", "THEIRS");
      save(d);
      openAfterNo = d.isVisible();
      // After a No the form is still up, and without this Revert its exec() would never end.
      if (openAfterNo) d.findChild<QPushButton*>("endEditRevert")->click();
    });
    ASSERT_EQ(asked.seen.size(), 1u) << writeOver;
    EXPECT_EQ(asked.seen[0].kind, testing_io::MessageKind::YesNo);
    EXPECT_EQ(openAfterNo, !writeOver);
    EXPECT_EQ(xbase::rtrim(f.stored("road_name")), writeOver ? "MINE" : "") << writeOver;
    EXPECT_EQ(xbase::rtrim(f.stored("lot")), writeOver ? "" : "THEIRS") << writeOver;
  }
}

// "Add NEW Sign" from the log's sign box through the picker window and the real form.
TEST(Signa, AddNewSignFromTheLogThenSaveOrRevertLeavesTheNewIdInTheLog) {
  // The new sign is added to the table before the form edits it. Revert therefore drops only the
  // comment typed in the form: the record, its ID and its CR 12 stay, and the log keeps pointing
  // at a sign that exists.
  for (bool saveIt : {true, false}) {
    SignaFixture f;
    // Frees the alias the fixture opened, because here the form's sign2 has to come from the Add
    // button's own path.
    f.session.close("sign2");
    f.caller("zlog", {{"date", Value::ofDate(xbase::Date::fromDtos("20260105"))}, {"route", S("CR 12")},
                      {"location", S("AT MILL")}});
    lookups::WindowHost host(nullptr);
    // The real window host takes the place of the scripted one, so the picker is an actual dialog
    // that the window script operates.
    f.ctx.host = &host;
    lkui::WindowScript script;
    std::string formId, formDate, formMant, formLoc;
    script.actions.push_back([&](QDialog* picker) {
      // Armed before cmdAdd is clicked, as the click does not return until the sign form it opens
      // has closed.
      SignaFixture::onForm([&](inventory::SignaDialog& d) {
        // Read while the form is open, to catch the values it was started with: today's date from
        // cfsysdate, the maintenance date and location from the log.
        xbase::Cursor& s = f.session.cursor("sign2");
        formId = s.text("sign_id").bytes;
        formDate = s.date("date").dtos();
        formMant = s.date("mantdate").dtos();
        formLoc = xbase::rtrim(s.text("fromloc").bytes);
        type(d, "sign2.comments", "NEW ONE");
        d.findChild<QPushButton*>(saveIt ? "endEditSave" : "endEditRevert")->click();
      });
      picker->findChild<QPushButton*>("cmdAdd")->click();
    });
    lookups::openPicker("getsignid", "zlog.sign_no", f.ctx);
    // The counter's 41 right-aligned in 20 places, so 18 blanks come first.
    const std::string id = std::string(18, ' ') + "41";
    EXPECT_EQ(formId, id);
    EXPECT_EQ(formDate, "20261227");
    EXPECT_EQ(formMant, "20260105");
    EXPECT_EQ(formLoc, "AT MILL");
    EXPECT_EQ(f.text("zlog.sign_no"), id) << saveIt;
    auto signs = xbase::Cursor::open(f.ctx.tablePath("sign"));
    ASSERT_TRUE(signs->last());
    EXPECT_EQ(signs->text("sign_id").bytes, id);
    EXPECT_EQ(xbase::rtrim(signs->text("comments").bytes), saveIt ? "NEW ONE" : "") << saveIt;
    EXPECT_EQ(xbase::rtrim(signs->text("route_no").bytes), "CR 12");
    EXPECT_TRUE(script.stayedOpen.empty());
  }
}

}  // namespace
