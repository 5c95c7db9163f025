// The payroll pickers: pay types into work-sheet lines, crew members, work codes and variables;
// payroll employees into crew members and leave records, with the employee's pay type related.
#include "maintenance/payroll_pickers.h"

#include <gtest/gtest.h>

#include <map>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

// Seeds a pay type table and an employee table whose rows are chosen so that each rule has a value
// that triggers it and one that does not. The loops below build a new Folder for each case, so
// what one pick writes cannot reach the next.
struct Folder : mtt::PickerFolder {
  Folder() {
    // The two rows are opposites: REG has both accounts, a regular rate of 20 and an overtime rate
    // of 0, while BLANK has no accounts, a regular rate of 0 and an overtime rate of 5. Changing a
    // zero here changes which rates a line is expected to take.
    table("paytab", {{{{"code", S("REG")},
                       {"descript", S("REGULAR")},
                       {"regact", S("100-1")},
                       {"otact", S("100-2")},
                       {"costcat", S("LAB")},
                       {"payreg", N(20)},
                       {"payot", N(0)}}},
                     {{{"code", S("BLANK")},
                       {"descript", S("NO ACCOUNTS")},
                       {"regact", S("")},
                       {"otact", S("")},
                       {"payreg", N(0)},
                       {"payot", N(5)}}}});
    // Employee 200 is stored before 100, and DOE sorts before ZED, so number order and name order
    // give different lists. A blank `acode` still lists the employee and N leaves him out.
    // Employee 100 has the pay type NONE, which has no row in `paytab`, so the related record is
    // not found.
    table("paymastv", {{{{"emp01", S("200")},
                         {"name01", S("DOE")},
                         {"fname01", S("JOHN")},
                         {"middle01", S("Q")},
                         {"ss01", S("111-22-3333")},
                         {"class01", S("DRIVER")},
                         {"rate01", N(21)},
                         {"otrate", N(31.5)},
                         {"paytyp", S("REG")},
                         {"acode", S("Y")}}},
                       {{{"emp01", S("100")},
                         {"name01", S("ZED")},
                         {"fname01", S("AMY")},
                         {"paytyp", S("NONE")},
                         {"rate01", N(18)},
                         {"acode", S("")}}},
                       {{{"emp01", S("150")}, {"name01", S("GONE")}, {"acode", S("N")}}}});
  }
};

TEST(PayrollPickers, EmployeesNotOfferedAreNeverListed) {
  // By number the list is 100, 200; by last name it is DOE (200) and then ZED (100). Employee 150,
  // GONE, would fall between the two in either order, so a lost filter shows up as a third entry.
  for (auto [picker, listed] : {std::pair{"getemppm", std::vector<std::string>{"100", "200"}},
                                std::pair{"getempnm", std::vector<std::string>{"200", "100"}}}) {
    Folder f;
    std::vector<std::string> seen;
    // The action reads the list from the open picker and then cancels, so the test depends on the
    // listing alone and on nothing being chosen.
    f.pick(picker, "xemp", [&](lookups::PickerSession& p) {
      seen = lkt::listed(p, "emp01");
      return lookups::PickerResult::cancelled();
    });
    EXPECT_EQ(seen, listed) << picker;
  }
}

// One pick and its outcome. `before` uses bare field names because it becomes the caller's record,
// while `after` uses full `table.field` names because they are read back through `text`. The pay
// type test reuses the type and puts a pay type code in `employee`.
struct MemberCase {
  const char* picker;
  const char* binding;
  const char* employee;  // emp01 picked
  lkt::Row before;
  std::map<std::string, std::string> after;
};

// In the first case the member's own rate of 30 stays, but the missing overtime rate is filled
// with 31.5. `payreg` is 21, the employee's rate, and not the 20 of pay type REG. Accounts follow
// the same rule field by field: KEEP stays and the empty `otact` takes 100-2 from the related pay
// type.
TEST(PayrollPickers, ACrewMemberTakesTheJoinedNameAndFillsOnlyWhatItLacks) {
  const std::vector<MemberCase> cases = {
      // a rate of its own stays, the name and number are replaced
      {"getemppm",
       "hvtfmast.emp01",
       "200",
       {{"rate01", N(30)}, {"name01", S("OLD NAME")}, {"ss01", S("999")}, {"regact", S("KEEP")}},
       {{"hvtfmast.emp01", "200"},
        {"hvtfmast.name01", "DOE,JOHN Q"},
        {"hvtfmast.ss01", "111-22-3333"},
        {"hvtfmast.rate01", "30"},
        {"hvtfmast.otrate", "31.5"},
        {"hvtfmast.class01", "DRIVER"},
        {"hvtfmast.paytype", "REG"},
        {"hvtfmast.payreg", "21"},
        {"hvtfmast.payot", "31.5"},
        {"hvtfmast.regact", "KEEP"},
        {"hvtfmast.otact", "100-2"}}},
      // by last name: the joined name, not the bare last name, and the employee number
      {"getempnm",
       "hvtfmast.name01",
       "200",
       {},
       {{"hvtfmast.name01", "DOE,JOHN Q"},
        {"hvtfmast.emp01", "200"},
        {"hvtfmast.ss01", "111-22-3333"},
        {"hvtfmast.regact", "100-1"}}},
      // a pay type that payroll does not have: blank accounts
      {"getemppm",
       "hvtfmast.emp01",
       "100",
       {},
       {{"hvtfmast.name01", "ZED,AMY"}, {"hvtfmast.paytype", "NONE"}, {"hvtfmast.regact", ""}, {"hvtfmast.otact", ""}}},
      {"getempnm",
       "fmleave9.name03",
       "200",
       {},
       {{"fmleave9.name03", "DOE"},
        {"fmleave9.fname03", "JOHN"},
        {"fmleave9.emp03", "200"},
        {"fmleave9.middle03", "Q"}}},
  };
  for (const MemberCase& c : cases) {
    Folder f;
    // The position of the dot is used as a length: in `hvtfmast.emp01` it is 8, which leaves
    // `hvtfmast`. Each binding in the cases must therefore contain a dot.
    const std::string table(c.binding, std::string(c.binding).find('.'));
    // The caller's record has to hold its earlier values before the pick, or the cases about kept
    // fields would prove nothing.
    f.caller(table, c.before);
    f.pick(c.picker, c.binding, lkt::pickWhere("emp01", c.employee));
    // Only the fields named in `after` are compared, so a field that must stay unchanged has to be
    // listed there with its old value.
    for (const auto& [field, v] : c.after) EXPECT_EQ(f.text(field), v) << c.picker << " " << c.binding << " " << field;
  }
}

// The target table decides what a blank account does. A work-sheet line keeps R when BLANK is
// picked, while `moptab` and `hvtfmast` have theirs cleared. For rates the regular rate decides
// for both: BLANK has 0, so its overtime 5 is not taken and the line keeps 9 and 8, whereas REG
// turns them into 20 and 0. The `tcpaytabx` description is filled only when it is empty.
TEST(PayrollPickers, APayTypeIntoLinesCrewMembersWorkCodesAndVariables) {
  const std::vector<MemberCase> cases = {
      // a pay type without a regular rate leaves the line's rates; blank accounts leave its accounts
      {"getpaytp",
       "rm3det.paytype",
       "BLANK",
       {{"emp1rate", N(9)}, {"emp1otr", N(8)}, {"regact", S("R")}, {"otact", S("O")}},
       {{"rm3det.paytype", "BLANK"},
        {"rm3det.emp1rate", "9"},
        {"rm3det.emp1otr", "8"},
        {"rm3det.regact", "R"},
        {"rm3det.otact", "O"}}},
      // a regular rate brings both rates, a zero overtime rate too
      {"getpaytp",
       "rm3det.paytype",
       "REG",
       {{"emp1rate", N(9)}, {"emp1otr", N(8)}},
       {{"rm3det.emp1rate", "20"}, {"rm3det.emp1otr", "0"}, {"rm3det.regact", "100-1"}}},
      {"getpaytp",
       "moptab.paytype",
       "BLANK",
       {{"regact", S("R")}, {"otact", S("O")}},
       {{"moptab.paytype", "BLANK"}, {"moptab.regact", ""}, {"moptab.otact", ""}}},
      {"getpaytp",
       "hvtfmast.paytype",
       "BLANK",
       {{"regact", S("R")}},
       {{"hvtfmast.paytype", "BLANK"}, {"hvtfmast.regact", ""}}},
      {"getpaytp", "tcpaytabx.code", "REG", {}, {{"tcpaytabx.code", "REG"}, {"tcpaytabx.descript", "REGULAR"}}},
      {"getpaytp", "tcpaytabx.code", "REG", {{"descript", S("OWN")}}, {{"tcpaytabx.descript", "OWN"}}},
  };
  for (const MemberCase& c : cases) {
    Folder f;
    const std::string table(c.binding, std::string(c.binding).find('.'));
    f.caller(table, c.before);
    // Here `employee` holds the pay type code, so the row is matched on `code` and not on `emp01`.
    f.pick(c.picker, c.binding, lkt::pickWhere("code", c.employee));
    for (const auto& [field, v] : c.after) EXPECT_EQ(f.text(field), v) << c.binding << " " << field;
  }
}

TEST(PayrollPickers, PaytypeOneFillsItsVariablesAndNoTable) {
  Folder f;
  // A caller table with a `paytype` field is opened so that the last check can show the pick left
  // it blank.
  f.caller("moptab");
  for (const char* v : {"paytype1x", "COSTCAT1", "regact1", "otact1"}) f.declare(v);
  f.pick("getpaytp", "paytype1x", lkt::pickWhere("code", "REG"));
  EXPECT_EQ(f.text("paytype1x"), "REG");
  EXPECT_EQ(f.text("COSTCAT1"), "LAB");
  EXPECT_EQ(f.text("regact1"), "100-1");
  EXPECT_EQ(f.text("otact1"), "100-2");
  EXPECT_EQ(f.text("moptab.paytype"), "");
}

TEST(PayrollPickers, TheBonusLineShowsTheTitleOnlyWhenSet) {
  Folder f;
  const lookups::PickerDef* d = f.registry.get<lookups::PickerDef>("getpaytp");
  // The test stops here if the picker is not registered or has no footer, because the next lines
  // dereference the pointer and call the function.
  ASSERT_TRUE(d && d->footer);
  EXPECT_EQ(d->footer(f.ctx), "");
  // The variable is defined between two calls of the same footer, which shows that the text is
  // worked out on each call. The trailing spaces of the value must not reach the line shown.
  f.declare("CFBTITLE", S("SNOW BONUS     "));
  EXPECT_EQ(d->footer(f.ctx), "BONUS COST CATEGORY IS SNOW BONUS");
}

}  // namespace
