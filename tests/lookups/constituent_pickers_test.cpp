// The constituent pickers: the caller block each fills in the log and the family's records,
// and the bounds they store.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;

// Checks what a picked constituent writes back to the place the picker was called from. SetUp
// fills zname with two rows. A test then opens a record with f.caller or declares a variable with
// f.declare, and opens a picker through a dispatcher (f.run) or by its own name (f.pick). The
// function passed along acts as the user: pickWhere takes the row holding a given value, and a
// lambda can inspect the list and cancel. The results are read back with f.text, which drops the
// padding, or f.value, which keeps it.
class ConstituentPickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two rows sort differently by company than by number: ACME PAVING comes before ZENITH
    // SUPPLY, but vendor 1234 comes after 99 and employee 77 after 5. The listing test below
    // depends on this, so keep it when changing the rows.
    f.table("zname", {{{{"lname", S("ZIMMER")},
                        {"fname", S("ANNA")},
                        {"supnam", S("ACME PAVING")},
                        {"wphone", S("555-111-2222")},
                        {"hphone", S("555-333-4444")},
                        {"vendorno", N(1234)},
                        {"emp", N(77)},
                        {"emp14c", S("EMP-77")},
                        {"ad1", S("1 FIRST ST")},
                        {"ad2", S("SUITE 2")},
                        {"city", S("A CITY NAME LONGER THAN THE LOG")},  // 30 characters
                        {"state", S("OH")},
                        {"zip", S("44001")},
                        {"fax", S("555-999-0000")},
                        {"email", S("anna@example.org")},
                        {"unit", S("NTP")}}},
                      {{{"lname", S("BAKER")}, {"supnam", S("ZENITH SUPPLY")}, {"vendorno", N(99)}, {"emp", N(5)}}}});
  }
  LookupFixture f;
};

TEST_F(ConstituentPickers, ALastNameFillsTheWholeCallerOfTheLog) {
  // The seeds tell copied fields from untouched ones: phone2 must lose OLD to the home phone,
  // while twp must keep OWN although the picked row has a unit.
  f.caller("zlog", {{"twp", S("OWN")}, {"phone2", S("OLD")}});
  f.run("kbrfpop", "zlog.lname", pickWhere("lname", "ZIMMER"));
  // The log has its own names for some sources: phone takes wphone, phone2 takes hphone and cname
  // takes supnam. The email stays empty even though the picked row has one.
  const std::pair<const char*, const char*> expect[] = {
      {"lname", "ZIMMER"},        {"fname", "ANNA"},       {"phone", "555-111-2222"}, {"phone2", "555-333-4444"},
      {"cname", "ACME PAVING"},   {"ad1", "1 FIRST ST"},   {"ad2", "SUITE 2"},        {"state", "OH"},
      {"zip", "44001"},           {"fax", "555-999-0000"}, {"vendorno", "1234"},      {"twp", "OWN"},
      {"city", "A CITY NAME LONGER THAN T"},  // cut to the log's 25
      {"email", ""},
  };
  for (auto [field, value] : expect) EXPECT_EQ(f.text(std::string("zlog.") + field), value) << field;
}

TEST_F(ConstituentPickers, EachLogFieldFillsItsOwnBlock) {
  // The four cases pick the same person by different fields, so what differs is the binding that
  // opened the picker. Only the first leaves phone2 at OLD.
  struct {
    const char* binding;
    const char* field;
    const char* value;
    const char* homePhone;  // what the log's `phone2` ends with
    const char* workPhone;
  } cases[] = {
      {"zlog.phone", "wphone", "555-111-2222", "OLD", "555-111-2222"},  // the work phone leaves the home phone
      {"zlog.phone2", "hphone", "555-333-4444", "555-333-4444", "555-111-2222"},
      {"zlog.cname", "supnam", "ACME PAVING", "555-333-4444", "555-111-2222"},
      {"zlog.vendorno", "lname", "ZIMMER", "555-333-4444", "555-111-2222"},
  };
  for (const auto& c : cases) {
    // Each case needs a newly set up log with OLD in both phones, because a number left by the
    // case before would look like one written by this pick.
    f.session.closeAll();
    f.caller("zlog", {{"phone2", S("OLD")}, {"phone", S("OLD")}});
    f.run("kbrfpop", c.binding, pickWhere(c.field, c.value));
    EXPECT_EQ(f.text("zlog.phone2"), c.homePhone) << c.binding;
    EXPECT_EQ(f.text("zlog.phone"), c.workPhone) << c.binding;
    EXPECT_EQ(f.text("zlog.lname"), "ZIMMER") << c.binding;
    EXPECT_EQ(f.text("zlog.vendorno"), "1234") << c.binding;
  }
}

TEST_F(ConstituentPickers, BoundsTakeTheValueAtItsFullWidth) {
  struct {
    const char* dispatcher;
    const char* binding;
    const char* field;
    const char* value;
    // A whole value and not just its text, so that kind, padding and number can be compared.
    lkt::Value expect;
  } cases[] = {
      {"kbrfpop", "mlname5", "lname", "ZIMMER", S("ZIMMER         ")},  // padded to 15
      {"kbrfpop", "ephone9", "wphone", "555-111-2222", S("555-111-2222")},
      {"kbrfpop", "mhome5", "lname", "ZIMMER", S("555-333-4444")},
      {"kbrfpop", "bsupnam", "lname", "ZIMMER", S("ACME PAVING" + std::string(29, ' '))},
      {"znamepop", "bsupnum", "lname", "ZIMMER", N(1234)},  // the company picker gives the vendor number
      {"znamepop", "bvend1", "lname", "ZIMMER", N(1234)},
      {"znamepop", "bemp1", "lname", "ZIMMER", N(77)},
      {"znamepop", "bemp14", "lname", "ZIMMER", S("EMP-77        ")},  // the text the report compares
  };
  // An open log must not be touched when the picker was called for a variable. KEEP is checked
  // after all the cases have run.
  f.caller("zlog", {{"lname", S("KEEP")}});
  for (const auto& c : cases) {
    // The variable starts as text even where a number is expected, so the pick has to replace its
    // kind too: bsupnum goes from "?" to the number 1234.
    f.declare(c.binding, S("?"));
    f.run(c.dispatcher, c.binding, pickWhere(c.field, c.value));
    // f.value is needed here because f.text would hide the padding: ACME PAVING is 11 characters
    // and gets 29 blanks to fill 40.
    const lkt::Value v = f.value(c.binding);
    EXPECT_EQ(v.kind, c.expect.kind) << c.binding;
    EXPECT_EQ(v.text, c.expect.text) << c.binding;
    EXPECT_EQ(v.number, c.expect.number) << c.binding;
  }
  EXPECT_EQ(f.text("zlog.lname"), "KEEP");
}

TEST_F(ConstituentPickers, TheConstituentFormsOwnFieldChangesAlone) {
  // The form's record has the same alias as the lookup table. Copying the whole block here would
  // overwrite what the user typed in the other boxes, so fname must still read TYPED.
  f.caller("zname", {{"lname", S("TYPED")}, {"fname", S("TYPED")}});
  f.run("znamepop", "zname.lname", pickWhere("lname", "ZIMMER"));
  EXPECT_EQ(f.text("zname.lname"), "ZIMMER");
  EXPECT_EQ(f.text("zname.fname"), "TYPED");
}

TEST_F(ConstituentPickers, VendorAndEmployeeNumbersListInCompanyOrder) {
  for (const char* picker : {"getzvndn", "getzemp"}) {
    std::vector<std::string> listed;
    f.pick(picker, "bemp", [&](lookups::PickerSession& p) {
      listed = lkt::listed(p, "supnam");
      // Cancelling ends the pick once the list is read, so no target for bemp has to be declared.
      return lookups::PickerResult::cancelled();
    });
    // Order by vendor or employee number would put ZENITH SUPPLY first, with 99 before 1234 and 5
    // before 77.
    EXPECT_EQ(listed, (std::vector<std::string>{"ACME PAVING", "ZENITH SUPPLY"})) << picker;
  }
}

TEST_F(ConstituentPickers, FamilyRecordsTakeTheirBlocks) {
  // Unlike the log, permits does take the email, and it keeps the home phone under the name
  // hphone.
  f.caller("permits");
  f.pick("getzlnam", "permits.lname", pickWhere("lname", "ZIMMER"));
  EXPECT_EQ(f.text("permits.email"), "anna@example.org");
  EXPECT_EQ(f.text("permits.hphone"), "555-333-4444");
  // In rm3head the company name goes to vendnam and the work phone to phone, whereas ttranpay
  // below holds the company in the field that opened the picker.
  f.caller("rm3head");
  f.pick("getzvndn", "rm3head.vendorno", pickWhere("lname", "ZIMMER"));
  EXPECT_EQ(f.text("rm3head.vendorno"), "1234");
  EXPECT_EQ(f.text("rm3head.vendnam"), "ACME PAVING");
  EXPECT_EQ(f.text("rm3head.phone"), "555-111-2222");
  f.caller("ttranpay");
  f.pick("getzvend", "ttranpay.company", pickWhere("lname", "ZIMMER"));
  EXPECT_EQ(f.text("ttranpay.company"), "ACME PAVING");
  EXPECT_EQ(f.text("ttranpay.lname"), "ZIMMER");
}

}  // namespace
