// The township, department, priority and user pickers.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;

// Checks what the township, department, priority and user pickers write for different callers.
// SetUp makes one small table for each, with a single row except for the users. A test opens the
// caller's record or declares a variable, picks a row through a dispatcher or directly, and
// compares the target and its neighbours. The binding name decides how much is written: the value
// alone, companions with it, another form of the value, or nothing.
class MasterPickers : public ::testing::Test {
 protected:
  void SetUp() override {
    f.table("town", {{{{"unit", S("NTP")}, {"tname", S("NORTH TOWNSHIP")}, {"city", S("NORTHFIELD")},
                       {"state", S("OH")}, {"zip", S("44001")}}}});
    f.table("zdept", {{{{"department", S("HIGHWAY")}, {"deptabr", S("HWY")}}}});
    f.table("zprior", {{{{"assignment", S("URGENT")}, {"overdue_in", N(2)}}}});
    // WHITE is added before ADAMS, so a list sorted by name would differ from one in the order of
    // adding. An id is the last name padded to 15, a comma and the first name.
    f.table("zuser", {{{{"id", S("WHITE          ,ZOE")}, {"lastname", S("WHITE")}}},
                      {{{"id", S("ADAMS          ,MARY")}, {"lastname", S("ADAMS")}}}});
  }
  LookupFixture f;
};

TEST_F(MasterPickers, TownshipsForTheMailRouteAndTheCrashReportBringTheirCompanions) {
  f.caller("mail", {{"city", S("OLD")}});
  f.run("mailrpop", "mail.twp", pickWhere("unit", "NTP"));
  EXPECT_EQ(f.text("mail.twp"), "NTP");
  EXPECT_EQ(f.text("mail.city"), "NORTHFIELD");
  EXPECT_EQ(f.text("mail.state"), "OH");
  EXPECT_EQ(f.text("mail.zip"), "44001");
  f.caller("oh1");
  f.pick("gettwp", "oh1.unit", pickWhere("unit", "NTP"));
  EXPECT_EQ(f.text("oh1.unit"), "NTP");
  // oh1.city takes the township's name, whereas mail.city above took the city NORTHFIELD from the
  // same row.
  EXPECT_EQ(f.text("oh1.city"), "NORTH TOWNSHIP");
  f.caller("zlog", {{"city", S("KEEP")}});
  f.run("kbrfpop", "zlog.twp", pickWhere("unit", "NTP"));
  EXPECT_EQ(f.text("zlog.twp"), "NTP");
  // The log gets the township code alone, so the caller's own city has to survive.
  EXPECT_EQ(f.text("zlog.city"), "KEEP");
  f.declare("unitb3");
  f.run("poptown", "unitb3", pickWhere("unit", "NTP"));
  EXPECT_EQ(f.text("unitb3"), "NTP");
}

TEST_F(MasterPickers, DepartmentsGiveTheNameOrTheAbbreviationByBindingName) {
  // Small differences in the name change the result: inv.dept takes HWY but invsub.dept the full
  // name, and deptb2 takes HWY but deptx the full name. A change to the name tests in the picker
  // should be tried against all of these.
  struct {
    const char* binding;
    const char* expect;
  } cases[] = {
      {"zlog.dept", "HIGHWAY"},      {"buexp.dept", "HWY"},   {"inv.dept", "HWY"},          {"invsub.dept", "HIGHWAY"},
      {"buappadj.dept", "HWY"},      {"bu2.dept", "HWY"},     {"zdept.deptabr", "HWY"},     {"mdept5", "HIGHWAY"},
      {"fdept", "HWY"},              {"tdeptx", "HWY"},       {"deptb2", "HWY"},            {"deptx", "HIGHWAY"},
      {"edept9", "HIGHWAY"},
  };
  for (const auto& c : cases) {
    const std::string b = c.binding;
    const size_t dot = b.find('.');
    // Closes the record left by the case before, so only the current caller is open.
    f.session.closeAll();
    // A name without a dot is a variable and is declared; otherwise the part before the dot is the
    // record to open, so "bu2.dept" opens bu2.
    if (dot == std::string::npos)
      f.declare(b);
    else
      f.caller(b.substr(0, dot));
    // The picker is opened directly, so the cases test its own choice between name and
    // abbreviation and do not depend on a dispatcher having a row for each name.
    f.pick("getzdept", b, pickWhere("department", "HIGHWAY"));
    EXPECT_EQ(f.text(b), c.expect) << b;
  }
  f.caller("zlog");
  f.pick("getzdept", "zlog.dept", pickWhere("department", "HIGHWAY"));
  EXPECT_EQ(f.value("zlog.dept").text, "HIGHWAY" + std::string(23, ' '));  // the 30-character name
}

TEST_F(MasterPickers, PrioritiesShowTheirDaysAndFieldNamesWithTheKeywordWriteNothing) {
  f.caller("zprior", {{"assignment", S("TYPED")}});
  f.caller("zlog", {{"priority", S("OLD")}, {"date", lkt::Value::ofDate(xbase::Date::fromYmd(2026, 1, 5))}});
  std::string row;
  f.run("kbrfpop", "zlog.priority", [&](lookups::PickerSession& p) {
    row = p.columnText(0);
    return lookups::PickerResult::picked();
  });
  // The name fills 30 characters, 6 and 24 blanks, and the days follow right-aligned in 4.
  EXPECT_EQ(row, "URGENT" + std::string(24, ' ') + "   2");
  EXPECT_EQ(f.text("zlog.priority"), "URGENT");
  // The pick does not move the call's date by the priority's 2 days.
  EXPECT_EQ(f.text("zlog.date"), "20260105");
  // "prior" stands at 2 in both "zprior.assignment" and "mpriority5", but only the variable below
  // is written; the form's own field keeps TYPED.
  f.run("kbrfpop", "zprior.assignment", lkt::pickFirst());
  EXPECT_EQ(f.text("zprior.assignment"), "TYPED");
  f.declare("mpriority5");
  f.run("kbrfpop", "mpriority5", lkt::pickFirst());
  EXPECT_EQ(f.text("mpriority5"), "URGENT");
}

TEST_F(MasterPickers, UsersListInTheOrderTheyWereAddedAndFillTheSystemVariables) {
  std::vector<std::string> ids;
  f.declare("mcfuser", S(std::string(30, ' ')));
  f.run("kbrfpop", "mcfuser", [&](lookups::PickerSession& p) {
    ids = lkt::listed(p, "lastname");
    return lookups::PickerResult::picked();
  });
  EXPECT_EQ(ids, (std::vector<std::string>{"WHITE", "ADAMS"}));
  // The id is 15 + 1 + 3 = 19 characters, and 11 blanks bring it to the 30 the variable was
  // declared with.
  EXPECT_EQ(f.value("mcfuser").text, "WHITE          ,ZOE" + std::string(11, ' '));
  f.caller("zlog");
  f.run("kbrfpop", "zlog.who", pickWhere("lastname", "ADAMS"));
  EXPECT_EQ(f.text("zlog.who"), "ADAMS          ,MARY");
}

}  // namespace
