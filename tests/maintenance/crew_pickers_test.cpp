// The crew-member and crew pickers: binding name to the fields and variables written.
#include "maintenance/crew_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lookups/dispatch.h"

namespace {

using lkt::N;
using lkt::S;

// Picks crew members and crews and checks what each binding receives: the member's ID, the name,
// or the ID together with rates, pay type and accounts. Each test fills a new folder with four
// members and one crew, makes the target record or variables and picks by `initial01`. Some picks
// open the picker directly, others go through `kbrmpop`, which has to choose the picker from the
// binding first.
struct Folder : mtt::PickerFolder {
  Folder() {
    // JD has nearly everything filled in and serves most of the picks; the empty `otact` is on
    // purpose, to show that a blank does not overwrite. The second row has no ID and the third is
    // inactive, so neither may be listed.
    table("hvtfmast",
          {{{{"initial01", S("JD")}, {"emp01", S("1001")}, {"name01", S("DOE, JOHN")}, {"class01", S("OPERATOR")},
             {"rate01", N(21.5)}, {"otrate", N(32.25)}, {"paytype", S("REG")}, {"regact", S("100-200")},
             {"otact", S("")}}},
           {{{"initial01", S("")}, {"name01", S("NO ID")}}},
           {{{"initial01", S("OLD")}, {"name01", S("GONE")}, {"inactive", S("Y")}}},
           {{{"initial01", S("AB")}, {"emp01", S("1002")}, {"name01", S("BROWN, ANN")}}}});
    table("rm3crew", {{{{"crew", S("C1")}, {"desc", S("North crew")}}}});
  }
};

// AB comes before JD although it is stored last, so the list is sorted and not in record order.
TEST(CrewPickers, OnlyActiveMembersWithAnIdAreListed) {
  Folder f;
  std::vector<std::string> seen;
  f.pick("getemp", "xemp", [&](lookups::PickerSession& p) {
    seen = lkt::listed(p, "initial01");
    return lookups::PickerResult::cancelled();
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"AB", "JD"}));
}

// The crew's foreman is kept by name; the other three targets keep the ID.
TEST(CrewPickers, WriteCasesTheIdOrTheName) {
  const struct {
    const char* binding;
    const char* written;
  } cases[] = {
      {"rm3crew.foreman", "DOE, JOHN"}, {"rdhist.inspector", "JD"}, {"wodetail.emp1", "JD"}, {"rm3det.emp1", "JD"},
  };
  for (const auto& c : cases) {
    Folder f;
    const std::string table(c.binding, std::string(c.binding).find('.'));
    f.caller(table);
    f.pick("getemp", c.binding, lkt::pickWhere("initial01", "JD"));
    EXPECT_EQ(f.text(c.binding), c.written) << c.binding;
  }
}

TEST(CrewPickers, TheCrewsForemanGetsTheNameThroughTheDispatcher) {
  Folder f;
  f.caller("rm3crew");
  f.kbrmpop("rm3crew.foreman", lkt::pickWhere("initial01", "JD"));
  EXPECT_EQ(f.host.shown.at(0).picker, "getemp");
  EXPECT_EQ(f.text("rm3crew.foreman"), "DOE, JOHN");
}

// The item becomes the fixed word LABOR and not the ID, while the member's rate and class go to
// the cost and the description.
TEST(CrewPickers, ALabourTransactionEndsLabor) {
  Folder f;
  f.caller("ttran");
  f.pick("getemp", "ttran.item", lkt::pickWhere("initial01", "JD"));
  EXPECT_EQ(f.text("ttran.item"), "LABOR");
  EXPECT_EQ(f.text("ttran.ucost"), "21.5");
  EXPECT_EQ(f.text("ttran.idesc"), "OPERATOR");
}

// The rates are copied if the line's pay type is blank or equal to the member's. A line on OT
// keeps its 9 and 9, yet its pay type still becomes REG, so the comparison has to come before that
// write.
TEST(CrewPickers, AWorkSheetLineTakesRatesOnlyUnderItsOwnPayType) {
  const struct {
    const char* linePay;
    const char* rate;
    const char* otRate;
  } cases[] = {{"", "21.5", "32.25"}, {"REG", "21.5", "32.25"}, {"OT", "9", "9"}};
  for (const auto& c : cases) {
    Folder f;
    // The 9s and KEEP are in none of the member's fields, so finding them afterwards proves the
    // field was not written.
    f.caller("rm3det", {{"paytype", S(c.linePay)}, {"emp1rate", N(9)}, {"emp1otr", N(9)}, {"otact", S("KEEP")}});
    f.kbrmpop("rm3det.emp1", lkt::pickWhere("initial01", "JD"));
    EXPECT_EQ(f.text("rm3det.emp1"), "JD");
    EXPECT_EQ(f.text("rm3det.emp1rate"), c.rate) << c.linePay;
    EXPECT_EQ(f.text("rm3det.emp1otr"), c.otRate) << c.linePay;
    EXPECT_EQ(f.text("rm3det.paytype"), "REG");
    EXPECT_EQ(f.text("rm3det.regact"), "100-200");
    EXPECT_EQ(f.text("rm3det.otact"), "KEEP");  // the member has none
  }
}

TEST(CrewPickers, FixedVariablesAndNoTable) {
  Folder f;
  f.caller("rm3det");
  for (const char* v : {"cempx", "nempreg", "nempot", "dfltemp", "dfltrate01", "dfltotrate", "dfltpaytyp"})
    f.declare(v, xbase::Value::character(""));
  // The loop above declared these as text; they are declared again as numbers because they receive
  // rates.
  f.declare("nempreg", N(0));
  f.declare("nempot", N(0));
  f.declare("dfltrate01", N(0));
  f.declare("dfltotrate", N(0));
  f.pick("getemp", "cempx", lkt::pickWhere("initial01", "JD"));
  EXPECT_EQ(f.text("cempx"), "JD");
  EXPECT_EQ(f.text("nempreg"), "21.5");
  EXPECT_EQ(f.text("nempot"), "32.25");
  // The work sheet record is open, but a bound name without a table must write to the variables
  // alone.
  EXPECT_EQ(f.text("rm3det.emp1"), "");
  f.pick("getemp2n", "dfltemp", lkt::pickWhere("initial01", "JD"));
  EXPECT_EQ(f.text("dfltemp"), "JD");
  EXPECT_EQ(f.text("dfltrate01"), "21.5");
  EXPECT_EQ(f.text("dfltpaytyp"), "REG");
}

// A twin opened by the first button lists the members again; the crew field, through the
// dispatcher, gets the crew's code.
TEST(CrewPickers, TheTwinsAndTheCrewPicker) {
  Folder f;
  f.caller("hvtfmast");
  f.host.actions = {lkt::pressButton(0), lkt::pickWhere("initial01", "AB")};
  lookups::openPicker("getemp", "rdhist.inspector", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getemp2o");
  f.kbrmpop("hvtfmast.crew", lkt::pickFirst());
  EXPECT_EQ(f.text("hvtfmast.crew"), "C1");
}

}  // namespace
