// "Add NEW Sign" of the sign pickers: the ID taken from the counter before the sign is appended,
// the start-up date, the calling record's location, the record form on the new sign, and the ID
// written back for the binding names that take it.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "inventory/registrations.h"
#include "lookups/record_forms.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::N;
using lkt::S;
using xbase::Value;

// The full 20-character form in which the counter holds the ID, to be compared without trimming on
// the left.
const std::string kId41 = std::string(18, ' ') + "41";

// One existing sign, S-100, and a counter at 41. The record form is replaced by a stub that counts
// its calls, notes the sign it was opened on and then changes that sign's route.
struct AddFixture : lkt::LookupFixture {
  int formsOpened = 0;
  std::string formSaw;  // the sign ID the record form stood on
  AddFixture(const char* nextnum = "                  41") {
    inventory::registerAll(registry);
    // Only the system date has an answer; each other setting reads as empty.
    ctx.form.setting = [](std::string_view name) { return name == "cfsysdate" ? std::string("20261227") : std::string(); };
    table("sign", {{{{"sign_id", S("                   7")}, {"sign_no", S("S-100")}}}});
    table("signnum", {{{{"nextnum", S(nextnum)}, {"lastsign", S("100")}}}});
    // The record form moves the sign elsewhere: the log must not follow (no companion copies).
    registry.put("signa", lookups::RecordForm{[this](lookups::LookupContext& c, const std::string& alias) {
                   ++formsOpened;
                   xbase::Cursor& sign = c.form.session->cursor(alias);
                   formSaw = sign.text("sign_id").bytes;
                   sign.replaceText("route_no", "MOVED");
                 }});
  }
  // The sign added last, as it lies in the table.
  std::map<std::string, std::string> newest() {
    auto c = xbase::Cursor::open(ctx.tablePath("sign"));
    std::map<std::string, std::string> out;
    // Additions are recognised by the last record no longer being S-100. If it still is, the map
    // stays empty, which is how the tests see that no sign was appended.
    if (!c->last() || xbase::rtrim(c->text("sign_no").bytes) == "S-100") return out;
    for (const char* f : {"sign_id", "route_no", "road_name", "loccode", "fromloc", "unit", "cond"})
      out[f] = xbase::rtrim(c->text(f).bytes);
    // dtos gives eight blanks for an empty date, so a missing maintenance date is compared with
    // blanks, not with an empty string.
    out["date"] = c->date("date").dtos();
    out["mantdate"] = c->date("mantdate").dtos();
    // to_string writes six decimals, and four characters of "2.500000" are "2.50". This holds for
    // log points from 0 up to, but not including, 10.
    out["log_point"] = std::to_string(c->number("log_point")).substr(0, 4);
    return out;
  }
  std::string counter() {
    auto c = xbase::Cursor::open(ctx.tablePath("signnum"));
    c->first();
    return c->text("nextnum").bytes;
  }
};

TEST(AddNewSign, FromEachCallerTheNewSignTakesTheIdTheDateAndTheCallersLocation) {
  struct Case {
    const char* table;
    lkt::Row row;
    std::map<std::string, std::string> sign;  // fields of the new sign
    std::string writtenTo;                    // the caller's field that receives the ID
  };
  // Differs from the system date on purpose, so that a mix-up of the start-up date and the
  // maintenance date shows.
  const Value day = Value::ofDate(xbase::Date::fromDtos("20260105"));
  // Each caller names its location fields differently, and each row lists only what that caller
  // supplies. The two `rm3det` rows differ in mat1: with PAINT the new sign is rated Excellent,
  // with a blank mat1 the condition stays blank.
  const std::vector<Case> cases = {
      {"zlog",
       {{"date", day}, {"route", S("CR 12")}, {"rdname", S("ADAMS ROAD")}, {"loccode", S("CR-12-1")},
        {"location", S("AT MILL")}, {"log_point", N(2.5)}, {"twp", S("BRN")}},
       {{"sign_id", xbase::rtrim(kId41)}, {"date", "20261227"}, {"mantdate", "20260105"}, {"route_no", "MOVED"},
        {"road_name", "ADAMS ROAD"}, {"loccode", "CR-12-1"}, {"fromloc", "AT MILL"}, {"unit", "BRN"},
        {"log_point", "2.50"}, {"cond", ""}},
       "zlog.sign_no"},
      {"rm3det",
       {{"date", day}, {"route", S("R9")}, {"bloc", S("AT BRIDGE")}, {"blog", N(1.25)}, {"mat1", S("PAINT")}},
       {{"mantdate", "20260105"}, {"fromloc", "AT BRIDGE"}, {"log_point", "1.25"}, {"cond", "Excellent"}},
       "rm3det.sign_no"},
      {"rm3det", {{"date", day}, {"mat1", S("")}}, {{"cond", ""}}, "rm3det.sign_no"},
      {"rm3head",
       {{"date", day}, {"rtno", S("R7")}, {"roadsec", S("R7-1")}, {"log_point", N(3)}},
       {{"mantdate", "20260105"}, {"loccode", "R7-1"}, {"log_point", "3.00"}},
       "rm3head.sign_no"},
      // no maintenance date from a project
      {"project",
       {{"route", S("R5")}, {"roadname", S("ELM")}, {"fromloc", S("NORTH END")}, {"beglog", N(0.5)}},
       {{"mantdate", "        "}, {"road_name", "ELM"}, {"fromloc", "NORTH END"}, {"log_point", "0.50"}},
       "project.sign_no"},
  };
  for (const Case& c : cases) {
    AddFixture f;
    f.caller(c.table, c.row);
    f.pick("getsignid", c.writtenTo, lkt::pressAdd());
    EXPECT_EQ(f.formsOpened, 1) << c.writtenTo;
    // The form already finds ID 41 on the record, so the ID has to be written before the form
    // opens.
    EXPECT_EQ(f.formSaw, kId41) << c.writtenTo;
    auto sign = f.newest();
    // A field that newest() does not collect would read as blank here, so a new field in the table
    // of cases must be added there too.
    for (const auto& [field, want] : c.sign) EXPECT_EQ(sign[field], want) << c.writtenTo << " " << field;
    EXPECT_EQ(f.text(c.writtenTo), kId41) << c.writtenTo;
    EXPECT_EQ(f.counter(), std::string(18, ' ') + "42");
    EXPECT_EQ(f.host.shown.size(), 1u);
  }
  // The log's own route stays: the companion copies are not made on this path.
  AddFixture f;
  f.caller("zlog", {{"route", S("CR 12")}});
  f.pick("getsignid", "zlog.sign_no", lkt::pressAdd());
  // The stub form has set the sign's route to MOVED, and the log must still hold the route it
  // started with.
  EXPECT_EQ(f.text("zlog.route"), "CR 12");
}

// The sign is really added and takes ID 41, but this binding name is a range limit, so its
// variable keeps KEEP.
TEST(AddNewSign, ARangeVariableGetsANewSignAndNothingWritten) {
  AddFixture f;
  f.declare("msignno5", S("KEEP"));
  f.pick("getsignno", "msignno5", lkt::pressAdd());
  EXPECT_EQ(f.formsOpened, 1);
  EXPECT_EQ(f.newest()["sign_id"], xbase::rtrim(kId41));
  EXPECT_EQ(f.text("msignno5"), "KEEP");
}

// The empty string replaces the default counter. It is worth 0, so the sign gets 0 and the counter
// goes to 1.
TEST(AddNewSign, AnEmptyCounterGivesIdZeroRightAlignedNeverBlank) {
  AddFixture f("");
  f.caller("zlog");
  f.pick("getsignid", "zlog.sign_no", lkt::pressAdd());
  EXPECT_EQ(f.text("zlog.sign_no"), std::string(19, ' ') + "0");
  EXPECT_EQ(f.counter(), std::string(19, ' ') + "1");
}

// The ID is fetched before the append, so a counter that cannot be read or locked must leave
// neither a half-filled sign nor an opened form.
TEST(AddNewSign, NoCounterOrALockedOneAddsNoSign) {
  for (bool locked : {false, true}) {
    AddFixture f;
    f.caller("zlog");
    // Declared outside the branch so that the lock lasts until the picker has run.
    std::unique_ptr<xbase::Cursor> holder;
    if (locked) {
      holder = xbase::Cursor::open(f.ctx.tablePath("signnum"));
      holder->first();
      ASSERT_TRUE(holder->lockRecord());
    } else {
      std::filesystem::remove(f.ctx.tablePath("signnum"));
    }
    // Starts as true so that the false expected below can only come from add().
    bool added = true;
    f.pick("getsignid", "zlog.sign_no", [&](lookups::PickerSession& p) {
      added = p.add();
      return lookups::PickerResult::cancelled();
    });
    EXPECT_FALSE(added) << locked;
    EXPECT_EQ(f.formsOpened, 0) << locked;
    EXPECT_TRUE(f.newest().empty()) << locked;
    EXPECT_EQ(f.text("zlog.sign_no"), "") << locked;
    if (locked) {
      // A locked counter is reported in a message box, a missing one as a transient message.
      EXPECT_FALSE(f.io.messages.empty());
    } else {
      EXPECT_EQ(f.io.shown, (std::vector<std::string>{"Sign Number File not found"}));
    }
  }
}

// Editing works on the existing sign with ID 7, and leaving the picker with Esc afterwards keeps
// the log's sign number blank.
TEST(AddNewSign, TheEditClickOpensTheRecordFormOnTheRowAndWritesNothing) {
  AddFixture f;
  f.caller("zlog");
  f.pick("getsignid", "zlog.sign_no", lkt::editClick("sign_no", "S-100", lkt::escape()));
  EXPECT_EQ(f.formsOpened, 1);
  EXPECT_EQ(f.formSaw, std::string(19, ' ') + "7");
  EXPECT_EQ(f.text("zlog.sign_no"), "");
}

}  // namespace
