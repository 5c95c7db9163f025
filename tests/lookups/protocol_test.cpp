// What every lookup shares: the caller's own cursors untouched, Esc, missing tables, empty
// lists, checked writes, nesting, and the calendar pickers' captured target.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "lookups/dispatch.h"
#include "xbase/cursor.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;
using xbase::Date;
using xbase::Value;

// The caller opens all three lookup tables in its own session, each in a different state, and the
// same three bindings are then run twice, first with picks and then with Esc. A lookup that
// borrowed one of these cursors instead of opening its own would move it and fail the comparison.
TEST(LookupIsolation, TheCallersOwnCursorsOnTheLookupTablesKeepRecordOrderFilterAndBuffer) {
  LookupFixture f;
  f.table("moptab", {{{{"opno", S("AAA")}, {"opcode", N(1)}}}, {{{"opno", S("BBB")}, {"opcode", N(2)}}},
                     {{{"opno", S("CCC")}, {"opcode", N(3)}}}});
  f.table("zprior", {{{{"assignment", S("LOW")}, {"overdue_in", N(30)}}},
                     {{{"assignment", S("HIGH")}, {"overdue_in", N(3)}}}});
  f.table("rdmast", {{{{"roadname", S("ZED ROAD")}, {"route", S("R1")}}}, {{{"roadname", S("ALPHA ROAD")}, {"route", S("R2")}}}});
  f.caller("zlog");
  xbase::OpenOptions buffered;
  buffered.buffering = xbase::Buffering::Row;
  xbase::Cursor& moptab = f.session.open(f.ctx.tablePath("moptab"), "moptab", buffered);
  moptab.setOrder("opdesc");
  moptab.setFilter(xbase::Predicate::compare("opno", xbase::CompareOp::Ne, S("AAA")));
  // Record 3 is CCC, which the filter lets through. The replaceText that follows is not saved, so
  // the row buffer holds a pending change that a lookup must neither write out nor drop.
  moptab.gotoRecord(3);
  moptab.replaceText("opdesc", "PENDING");
  xbase::Cursor& zprior = f.session.open(f.ctx.tablePath("zprior"), "zprior");
  zprior.setOrder("assignment");
  zprior.gotoRecord(1);
  xbase::Cursor& rdmast = f.session.open(f.ctx.tablePath("rdmast"), "rdmast");
  rdmast.gotoRecord(2);
  // Selecting zlog last gives the check on the selected alias a known starting point.
  f.session.select("zlog");

  // Compares every cursor with its state before the first lookup. The label tells a failure after
  // the picks from one after Esc.
  auto unchanged = [&](const char* when) {
    EXPECT_EQ(lkt::placeOf(moptab), (lkt::CursorPlace{3, "opdesc", true, true})) << when;
    EXPECT_EQ(xbase::rtrim(moptab.text("opdesc").bytes), "PENDING") << when;
    EXPECT_EQ(lkt::placeOf(zprior), (lkt::CursorPlace{1, "assignment"})) << when;
    EXPECT_EQ(lkt::placeOf(rdmast), (lkt::CursorPlace{2, ""})) << when;
    EXPECT_EQ(f.session.selected()->alias(), "zlog") << when;
  };
  f.run("kbrfpop", "zlog.opno", pickWhere("opno", "AAA"));
  f.run("kbrfpop", "zlog.priority", pickWhere("assignment", "HIGH"));
  f.run("kbrfpop", "zlog.rdname", pickWhere("roadname", "ZED ROAD"));
  unchanged("after the picks");
  EXPECT_EQ(f.text("zlog.opno"), "AAA");  // a code the caller's filter hides
  EXPECT_EQ(f.text("zlog.priority"), "HIGH");
  // the log form's priority rule right after the pick: its own seek in its own zprior
  ASSERT_TRUE(zprior.seek(S(f.value("zlog.priority").text)));
  // LOW holds 30 and HIGH holds 3. The cursor stood on LOW, so reading 3 shows that the seek
  // itself found the picked priority.
  EXPECT_EQ(zprior.number("overdue_in"), 3);
  // The seek left zprior on record 2. It has to return to record 1, or the check after Esc would
  // blame the lookups for a move made here.
  zprior.gotoRecord(1);

  for (const char* b : {"zlog.opno", "zlog.priority", "zlog.rdname"}) f.run("kbrfpop", b, lkt::escape());
  unchanged("after Esc");
  EXPECT_EQ(f.text("zlog.opno"), "AAA");
  EXPECT_EQ(f.text("zlog.rdname"), "ZED ROAD");
  // Three picks and three escapes each opened a picker, so the Esc runs really reached a window.
  EXPECT_EQ(f.host.shown.size(), 6u);
  EXPECT_TRUE(f.io.all.empty());
}

TEST(LookupFailures, AMissingOrUnreadableLookupTableIsNamedAndNothingIsWritten) {
  LookupFixture f;
  f.caller("zlog", {{"rdname", S("TYPED")}});
  // No rdmast table was created, so the lookup stops before a picker is shown and this pick script
  // never runs.
  f.run("kbrfpop", "zlog.rdname", pickWhere("roadname", "X"));
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.io.shown, (std::vector<std::string>{"Road Master File not found"}));
  EXPECT_EQ(f.text("zlog.rdname"), "TYPED");

  // A table that is there but cannot be read is named as unusable, with the way back.
  f.folder.touch("zuser.dbf", "not a table");
  f.declare("mcfuser", S("KEEP"));
  f.run("kbrfpop", "mcfuser", lkt::pickFirst());
  ASSERT_EQ(f.io.messages.size(), 1u);
  // rfind with position 0 matches only at the start, so it is a prefix test. The reason that
  // follows the colon is left open, and the next check looks for the repair advice behind it.
  EXPECT_EQ(f.io.messages[0].rfind("The table zuser.dbf cannot be used: ", 0), 0u) << f.io.messages[0];
  EXPECT_NE(f.io.messages[0].find(" - Use System > Scan and Repair Data Files"), std::string::npos);
  EXPECT_EQ(f.text("mcfuser"), "KEEP");
}

TEST(LookupFailures, AnEmptyListAndAnUnopenedTargetWriteNothing) {
  LookupFixture f;
  // Without rows the table exists but is empty, which is a different path from the missing table:
  // the picker does open.
  f.table("rdmast");
  f.caller("zlog", {{"rdname", S("TYPED")}});
  // Starts as true so that the later EXPECT_FALSE also fails when the script is never called.
  bool hadRow = true;
  f.run("kbrfpop", "zlog.rdname", [&](lookups::PickerSession& p) {
    hadRow = p.hasRow();
    // pick() refuses because there is no row. The script still answers picked(), which shows that
    // such an answer alone writes nothing.
    EXPECT_FALSE(p.pick());
    return lookups::PickerResult::picked();
  });
  EXPECT_FALSE(hadRow);
  EXPECT_EQ(f.text("zlog.rdname"), "TYPED");

  // With a row to pick, only the target can now prevent the write: first a table that is not open,
  // then a field that zlog does not have.
  f.table("rdmast", {{{{"roadname", S("ADAMS ROAD")}}}});
  f.pick("getroad", "culvert.road_name", lkt::pickFirst());  // no culvert among the caller's tables
  f.pick("getroad", "zlog.nosuchfield", lkt::pickFirst());
  EXPECT_EQ(f.text("zlog.rdname"), "TYPED");
}

TEST(LookupWrites, EveryWriteIsCheckedByTypeAndWidth) {
  LookupFixture f;
  // One source row supplies a number too wide for its target, a number for a text field and a text
  // for a number field. Each refused write must leave the old value whole, neither cut nor
  // converted.
  f.table("zname", {{{{"lname", S("ZIMMER")}, {"vendorno", N(1234567)}, {"emp", N(77)}}}});
  f.caller("rdmast", {{"sec", N(5)}, {"stroadno", S("KEEP")}});
  f.pick("getzvndn", "rdmast.sec", lkt::pickFirst());  // 1234567 does not fit N3
  EXPECT_EQ(f.text("rdmast.sec"), "5");
  f.pick("getzemp", "rdmast.stroadno", lkt::pickFirst());  // a number into a text
  EXPECT_EQ(f.text("rdmast.stroadno"), "KEEP");
  f.pick("getzlnam", "rdmast.recnum", lkt::pickFirst());  // a text into a number
  EXPECT_EQ(f.text("rdmast.recnum"), "0");
  f.pick("getzlnam", "rdmast.notes", lkt::pickFirst());  // a memo takes the text whole
  EXPECT_EQ(f.text("rdmast.notes"), "ZIMMER");
  EXPECT_TRUE(f.session.cursor("rdmast").hasPendingChanges());  // waiting for the caller's Save
}

TEST(LookupWrites, AFieldNamedInCapitalsGetsTheKeyAloneAndAVariableBranchOnAFieldNothing) {
  LookupFixture f;
  f.table("rdmast", {{{{"roadname", S("ADAMS ROAD")}, {"route", S("CR-0001")}}}});
  f.caller("zlog", {{"route", S("KEEP")}});
  // The same pick through the lower-case binding also fills the route. In capitals only the bound
  // field changes, so KEEP must survive.
  f.pick("getroad", "ZLOG.RDNAME", lkt::pickFirst());
  EXPECT_EQ(f.text("zlog.rdname"), "ADAMS ROAD");
  EXPECT_EQ(f.text("zlog.route"), "KEEP");
  // The road table is opened under the alias xroad. Counted from 1, "road" starts at position 2 of
  // "xroad.roadname", so the binding is handled as a variable although it names a field.
  f.caller("rdmast", {{"roadname", S("TYPED")}}, "xroad");
  f.pick("getroad", "xroad.roadname", lkt::pickFirst());  // "road" at 2: the variable branch
  EXPECT_EQ(f.text("xroad.roadname"), "TYPED");
}

// The sign picker opens the sign record form, whose own lookups run while it is open.
TEST(LookupNesting, ALookupInsideAnOpenPickerLeavesTheOuterBindingNameAndTarget) {
  LookupFixture f;
  f.table("rdmast", {{{{"roadname", S("ADAMS ROAD")}, {"route", S("CR-0001")}}}});
  f.table("zuser", {{{{"id", S("ADAMS          ,MARY")}}}});
  f.caller("zlog");
  f.declare("mcfuser");
  f.popfield1 = "zlog.rdname";
  // The outer action runs while its picker is open. It queues the inner action and dispatches
  // again, so the inner lookup starts and ends before the outer one answers.
  f.host.actions.push_back([&](lookups::PickerSession& outer) {
    f.popfield1 = "mcfuser";  // the inner form's key handler
    f.host.actions.push_back(lkt::pickFirst());
    lookups::dispatch("kbrfpop", f.popfield1, f.ctx);
    EXPECT_EQ(outer.binding(), "zlog.rdname");
    // By now popfield1 holds mcfuser. The outer pick still reaches zlog.rdname because the session
    // kept the binding it was opened with.
    return lookups::PickerResult::picked();
  });
  lookups::dispatch("kbrfpop", f.popfield1, f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getzuser");
  EXPECT_EQ(f.text("mcfuser"), "ADAMS          ,MARY");
  EXPECT_EQ(f.text("zlog.rdname"), "ADAMS ROAD");
  EXPECT_EQ(f.text("zlog.route"), "CR-0001");
}

TEST(DatePickers, TheModelessPickerWritesTheTargetItWasOpenedFor) {
  LookupFixture f;
  f.declare("bdate1", Value::ofDate(Date{}));
  f.declare("edate1", Value::ofDate(Date{}));
  f.popfield1 = "bdate1";
  lookups::openPicker("getdate2", "", f.ctx);
  ASSERT_EQ(f.host.calendars.size(), 1u);
  // openPicker has already returned while the modeless picker is still open, so the test keeps a
  // handle and closes it later. An empty target date makes it start at today.
  auto picker = f.host.calendars[0];
  EXPECT_EQ(picker->start(), Date::today());
  f.popfield1 = "edate1";  // the user went on working in the caller
  picker->closeUp(Date::fromYmd(2026, 7, 4));
  picker->closeUp(Date::fromYmd(2026, 8, 1));  // one close-up writes once
  EXPECT_EQ(f.text("bdate1"), "20260704");
  EXPECT_EQ(f.text("edate1"), "");
}

TEST(DatePickers, EachWritesOnlyItsOwnKindOfTarget) {
  LookupFixture f;
  f.caller("zlog");
  f.declare("bdate1", S("?"));
  // A picker that is not modeless is closed by this hook on its start date. A modeless one stays
  // open after openPicker, so the loop below closes it by hand.
  f.host.onCalendar = [](lookups::DatePicker& p) { p.closeUp(p.start()); };
  struct {
    const char* picker;
    const char* target;
    bool written;
  } cases[] = {{"getdate", "zlog.date", true}, {"getdate", "bdate1", false},
               {"getdate2", "zlog.dated", false}, {"getdate2", "bdate1", true}};
  for (const auto& c : cases) {
    f.popfield1 = c.target;
    lookups::openPicker(c.picker, "", f.ctx);
    if (f.host.calendars.back()->modeless())
      f.host.calendars.back()->closeUp(Date::today());
    else
      EXPECT_TRUE(f.host.calendars.back()->closed());
    // Both sides are booleans: the target must equal today exactly when the case says it is
    // written. bdate1 starts as "?", so its refused case cannot match by chance.
    EXPECT_EQ(f.text(c.target) == Date::today().dtos(), c.written) << c.picker << " " << c.target;
  }
  lookups::DatePicker esc(f.ctx, false);
  esc.cancel();
  esc.closeUp(Date::fromYmd(2000, 1, 1));
  EXPECT_EQ(f.text("zlog.date"), Date::today().dtos());
}

}  // namespace
