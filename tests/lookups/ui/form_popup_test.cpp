// The pop-up keys of a form on the entry base reaching the dispatchers through the picker
// windows: F10 and a right click on the road box open `getroad` after Edit and a double click
// fills the seven log fields; view mode ignores the keys; a memo box is no text box; Esc writes
// nothing; the form's own cursors over the lookup tables keep record, order, filter and buffer.
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "formbase/bound_controls.h"
#include "formbase/kvform.h"
#include "formbase/record_bar.h"
#include "support/lookup_fixture.h"
#include "lookups/ui/form_lookups.h"
#include "support/window_script.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::N;
using lkt::S;
using lkui::press;

// The order matters: the test's list of expected texts is matched to these names by index, with
// the numeric log_point last because it is compared separately.
const char* const kSeven[] = {"zlog.rdname", "zlog.route", "zlog.loccode", "zlog.twp",
                              "zlog.location", "zlog.toloc", "zlog.log_point"};

// Describes a form with the log's boxes and with its own cursors on the three lookup tables, so
// that a picker opened from a box meets a table the form already uses.
formbase::FormSpec logBoxes() {
  using formbase::FieldSpec;
  formbase::FormSpec s;
  s.name = "logboxes";
  s.caption = "ZLOG";
  for (const char* alias : {"zlog", "moptab", "zprior", "rdmast"}) {
    formbase::TableSpec t;
    t.alias = alias;
    s.tables.push_back(std::move(t));
  }
  // The indexes follow the alias list in the loop above: 1 is moptab and 2 is zprior. Reordering
  // that list would put the order and filter on the wrong tables.
  s.tables[1].order = "opdesc";
  // Hides AAA from the form itself, so that picking AAA later shows the picker does not read
  // through this filter.
  s.tables[1].filter = [] { return xbase::Predicate::compare("opno", xbase::CompareOp::Ne, S("AAA")); };
  s.tables[2].order = "assignment";
  s.fields = {
      FieldSpec("zlog.rdname", "Road:", formbase::upper().picker("Press F10 or RIGHT MOUSE CLICK to select")).width(32),
      FieldSpec("zlog.route", "Route:", formbase::upper()).width(7),
      FieldSpec("zlog.loccode", "Section:", formbase::upper()).width(15),
      FieldSpec("zlog.twp", "Twp:", formbase::upper()).width(3),
      FieldSpec("zlog.location", "Location:", formbase::upper()).width(30),
      FieldSpec("zlog.toloc", "To:", formbase::upper()).width(30),
      FieldSpec("zlog.log_point", "Log Point:", formbase::number()),
      FieldSpec("zlog.opno", "Op Code 1:", formbase::upper()).width(3),
      FieldSpec("zlog.priority", "Priority:", formbase::upper()).width(30),
      FieldSpec("zlog.notes", "Notes:", formbase::memo()),
  };
  // The pop-up keys of every box in this form go to this dispatcher, which chooses the picker from
  // the box's binding.
  s.dispatcher = "kbrfpop";
  return s;
}

struct LogFormFixture {
  lkt::LookupFixture data;
  testing_io::RecordingIo messages;
  lkui::WindowScript script;
  // Declared last so that it is destroyed first: the form holds pointers to the registry in data
  // and to messages, which have to outlive it.
  std::unique_ptr<formbase::KvForm> form;

  LogFormFixture() {
    // Registers the lookup runner. Without it the form would answer a pop-up key with a message
    // instead of opening a picker. The tables below must likewise exist before the form loads.
    lkui::addFormLookups(data.registry);
    data.table("rdmast", {{{{"roadname", S("ZED ROAD")}, {"route", S("R1")}, {"loccode", S("R1-001")},
                            {"twp", S("ABC")}, {"fromloc", S("MILL ST")}, {"toloc", S("OAK ST")}, {"beglog", N(1.25)}}},
                          {{{"roadname", S("ALPHA ROAD")}, {"route", S("R2")}, {"loccode", S("R2-001")}}}});
    data.table("moptab", {{{{"opno", S("AAA")}, {"opcode", N(1)}, {"f", S("Y")}}},
                          {{{"opno", S("BBB")}, {"opcode", N(2)}, {"f", S("Y")}}},
                          {{{"opno", S("CCC")}, {"opcode", N(3)}, {"f", S("Y")}}}});
    data.table("zprior", {{{{"assignment", S("LOW")}, {"overdue_in", N(30)}}},
                          {{{"assignment", S("HIGH")}, {"overdue_in", N(3)}}}});
    data.table("zlog", {{{{"rdname", S("OLD ROAD")}, {"route", S("OLD")}, {"loccode", S("OLD-1")}, {"twp", S("OLD")},
                          {"location", S("OLD FROM")}, {"toloc", S("OLD TO")}, {"log_point", N(9)}}}});
    formbase::FormContext c;
    c.dataFolder = data.folder.str();
    c.company = "DEMO COUNTY ROAD DEPARTMENT";
    c.registry = &data.registry;
    c.io = &messages;
    form = std::make_unique<formbase::KvForm>(logBoxes(), c);
    EXPECT_TRUE(form->load());
    form->show();
    form->activateWindow();
    lkui::pump();
  }

  QWidget* box(const char* binding) { return form->fields().control(binding)->widget(); }
  // Reads what the box displays, not the record buffer, so a test can tell a written field from a
  // refreshed form.
  QString shown(const char* binding) { return form->fields().control(binding)->text().trimmed(); }
  // The form opens its tables in its own session, so its cursors have to be taken from there and
  // not from data.session.
  xbase::Cursor& cursor(const char* alias) { return form->session().cursor(alias); }
};

TEST(FormPopup, AfterEditF10AndARightClickOpenGetroadAndADoubleClickFillsTheSevenFields) {
  LogFormFixture f;
  press(f.box("zlog.rdname"), Qt::Key_F10);  // view mode: ignored, no message
  lkui::rightClick(f.box("zlog.rdname"));
  EXPECT_TRUE(f.script.shown.empty());
  EXPECT_TRUE(f.messages.seen.empty());

  f.form->bar()->cmdEdit->click();
  // No action is queued, so the window script escapes. The picker is still recorded in shown,
  // which separates a cancelled pick from a key that did nothing.
  press(f.box("zlog.rdname"), Qt::Key_F10);  // Esc: nothing written
  ASSERT_EQ(f.script.shown, (std::vector<std::string>{"getroad"}));
  EXPECT_EQ(f.script.headings.back(), "Select Road Section By Road Name");
  EXPECT_EQ(f.shown("zlog.rdname"), "OLD ROAD");
  EXPECT_EQ(f.shown("zlog.location"), "OLD FROM");

  // The answer is queued before the click because the picker opens and closes while the click is
  // being handled.
  f.script.actions.push_back(lkui::doubleClickRow("ZED ROAD"));
  lkui::rightClick(f.box("zlog.rdname"));
  ASSERT_EQ(f.script.shown.size(), 2u);
  EXPECT_EQ(f.script.shown[1], "getroad");
  EXPECT_EQ(formbase::popfield1(), "zlog.rdname");
  const xbase::Cursor& zlog = f.cursor("zlog");
  const char* want[] = {"ZED ROAD", "R1", "R1-001", "ABC", "MILL ST", "OAK ST"};
  // Covers the six text fields. substr(5) removes "zlog.", so "zlog.rdname" is read as "rdname"
  // from the form's buffer.
  for (size_t i = 0; i < std::size(want); ++i)
    EXPECT_EQ(xbase::rtrim(zlog.text(std::string(kSeven[i]).substr(5)).bytes), want[i]) << kSeven[i];
  EXPECT_DOUBLE_EQ(zlog.number("log_point"), 1.25);
  // The form was refreshed: the boxes show what the picker wrote into the buffer.
  EXPECT_EQ(f.shown("zlog.rdname"), "ZED ROAD");
  EXPECT_EQ(f.shown("zlog.toloc"), "OAK ST");
  EXPECT_TRUE(f.messages.seen.empty());
}

}  // namespace

namespace {

TEST(FormPopup, AMemoBoxIsNoTextBoxAndNoPickerOpens) {
  LogFormFixture f;
  // The form has to be in edit mode first. In view mode the keys are ignored without a message,
  // and nothing would show that the memo box itself was refused.
  f.form->bar()->cmdEdit->click();
  press(f.box("zlog.notes"), Qt::Key_F10);
  press(f.box("zlog.notes"), Qt::Key_F5);
  EXPECT_TRUE(f.script.shown.empty());
  // F10 and F5 are refused separately, one message for each key.
  ASSERT_EQ(f.messages.seen.size(), 2u);
  for (const auto& m : f.messages.seen) {
    EXPECT_EQ(m.kind, testing_io::MessageKind::Transient);
    EXPECT_EQ(m.text, "Place cursor in textbox first");
  }
}

TEST(FormPopup, TheFormsOwnCursorsOnTheLookupTablesKeepRecordOrderFilterAndBufferAfterAPickAndAfterEsc) {
  LogFormFixture f;
  xbase::Cursor& moptab = f.cursor("moptab");
  xbase::Cursor& zprior = f.cursor("zprior");
  xbase::Cursor& rdmast = f.cursor("rdmast");
  // CCC passes the form's filter, so the cursor rests on a visible record while the unsaved text
  // that follows keeps its buffer dirty.
  moptab.gotoRecord(3);
  moptab.replaceText("opdesc", "PENDING");
  zprior.gotoRecord(1);
  rdmast.gotoRecord(2);
  f.form->session().select("zlog");
  // The states are taken before any lookup and compared later. The check on moptab against literal
  // values makes sure the snapshot really has an order, a filter and a pending change to lose.
  const lkt::CursorPlace places[] = {lkt::placeOf(moptab), lkt::placeOf(zprior), lkt::placeOf(rdmast)};
  EXPECT_EQ(places[0], (lkt::CursorPlace{3, "opdesc", true, true}));
  auto unchanged = [&](const char* when) {
    EXPECT_EQ(lkt::placeOf(moptab), places[0]) << when;
    EXPECT_EQ(xbase::rtrim(moptab.text("opdesc").bytes), "PENDING") << when;
    EXPECT_EQ(lkt::placeOf(zprior), places[1]) << when;
    EXPECT_EQ(lkt::placeOf(rdmast), places[2]) << when;
    EXPECT_EQ(f.form->session().selected()->alias(), "zlog") << when;
  };
  f.form->bar()->cmdEdit->click();
  // The actions are used up in the order of the key presses: three double clicks for the first
  // three boxes, then Esc, the close box and Esc for the second three. Adding a press without an
  // action would shift the rest.
  f.script.actions = {lkui::doubleClickRow("ZED ROAD"), lkui::doubleClickRow("AAA"), lkui::doubleClickRow("HIGH"),
                      lkui::escape(), lkui::closeBox(), lkui::escape()};
  press(f.box("zlog.rdname"), Qt::Key_F10);
  press(f.box("zlog.opno"), Qt::Key_F10);  // the picker's own `moptab`, under the same alias
  press(f.box("zlog.priority"), Qt::Key_F10);
  unchanged("after the picks");
  EXPECT_EQ(f.shown("zlog.rdname"), "ZED ROAD");
  EXPECT_EQ(f.shown("zlog.opno"), "AAA");  // a code the form's own filter hides
  EXPECT_EQ(f.shown("zlog.priority"), "HIGH");
  // The priority rule right after a pick: the form's own seek in its own `zprior`.
  ASSERT_TRUE(zprior.seek(S(f.cursor("zlog").text("priority").bytes)));
  // The form stood on LOW with 30, so 3 can only come from the seek to HIGH. The cursor then
  // returns to record 1, which the second comparison expects.
  EXPECT_EQ(zprior.number("overdue_in"), 3);
  zprior.gotoRecord(1);
  press(f.box("zlog.rdname"), Qt::Key_F10);
  press(f.box("zlog.route"), Qt::Key_F10);
  press(f.box("zlog.opno"), Qt::Key_F10);
  unchanged("after Esc and the close box");
  EXPECT_EQ(f.script.shown,
            (std::vector<std::string>{"getroad", "getopno", "getprior", "getroad", "getroute", "getopno"}));
  EXPECT_EQ(f.shown("zlog.opno"), "AAA");
  EXPECT_EQ(f.shown("zlog.rdname"), "ZED ROAD");
  // R1 was brought in by the road pick at the start. Closing the route picker with its close box
  // leaves it as it was, just as Esc does for the other boxes.
  EXPECT_EQ(f.shown("zlog.route"), "R1");
  EXPECT_TRUE(f.script.stayedOpen.empty());
  EXPECT_TRUE(f.messages.seen.empty());
}

}  // namespace
