// The cost table and vehicle pickers: what each lists, and the code and its cost into the
// target's fields or the fixed variables.
#include "maintenance/cost_table_pickers.h"

#include <gtest/gtest.h>

#include <map>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

// Picks materials, equipment and vehicles from small sample tables and checks which fields or
// variables receive the code and its costs. Materials and equipment share `mtable`, told apart by
// `cdtype`, while vehicles have a table of their own. The write tests are tables of cases, each
// run in a new `Folder`: make the target, pick a row by its key, compare the results as text. The
// binding's name alone selects what is written besides the code.
struct Folder : mtt::PickerFolder {
  Folder() {
    // One active and one inactive row of each kind, so a list that forgets the kind or the
    // inactive mark shows an extra code.
    table(
        "mtable",
        {{{{"cdtype", S("M")},
           {"cd", S("GRAVEL")},
           {"matdesc", S("CRUSHED")},
           {"unit", N(2.5)},
           {"unittype", S("TON")},
           {"vendor", S("ZED")}}},
         {{{"cdtype", S("M")}, {"cd", S("ASPHALT")}, {"matdesc", S("OLD MIX")}, {"unit", N(9)}, {"inactive", S("Y")}}},
         {{{"cdtype", S("E")}, {"cd", S("GRADER")}, {"matdesc", S("MOTOR GRADER")}, {"unit", N(60)}, {"cpm", N(1.25)}}},
         {{{"cdtype", S("E")}, {"cd", S("ROLLER")}, {"inactive", S("Y")}}}});
    table("vehicle", {{{{"inv_no", S("T-1")}, {"make", S("MACK")}, {"rental", N(40)}, {"cpm", N(0.5)}}}});
  }
};

// Opens the picker in a folder of its own, notes the codes in list order and cancels. The binding
// is never written to, so it is not declared.
std::vector<std::string> listedBy(const char* picker) {
  Folder f;
  std::vector<std::string> seen;
  f.pick(picker, "xx", [&](lookups::PickerSession& p) {
    seen = lkt::listed(p, "cd");
    return lookups::PickerResult::cancelled();
  });
  return seen;
}

// The first two pickers each keep one active row of their kind. The third takes all four rows, in
// code order across both kinds.
TEST(CostTablePickers, EachListsItsKindAndOnlyTheAllRowsPickerInactiveOnes) {
  EXPECT_EQ(listedBy("geteqp"), std::vector<std::string>{"GRADER"});
  EXPECT_EQ(listedBy("getmat"), std::vector<std::string>{"GRAVEL"});
  EXPECT_EQ(listedBy("getmtab"), (std::vector<std::string>{"ASPHALT", "GRADER", "GRAVEL", "ROLLER"}));
}

// One pick and its outcome. `before` sets fields of the target record ahead of the pick; `after`
// names only the fields to check, so a field missing from it may have changed unnoticed.
struct WriteCase {
  const char* picker;
  const char* binding;
  const char* key;  // the row picked, by its key field's value
  lkt::Row before;
  std::map<std::string, std::string> after;
};

// A fuel part also fills the unit cost and the amount, quantity times unit: 10 at 2.5 gives 25.
// With a quantity of 3 the amount becomes 7.5 and replaces the 7 already there. Other targets take
// the cost alone, or cost and cost per mile.
TEST(CostTablePickers, BindingNameToFieldsWritten) {
  const std::vector<WriteCase> cases = {
      {"getmat",
       "rm3det.fuelpart",
       "GRAVEL",
       {{"fuelqty", N(10)}},
       {{"rm3det.fuelpart", "GRAVEL"}, {"rm3det.fuelunit", "2.5"}, {"rm3det.fuel", "25"}}},
      {"getmat", "RM3DET.FUELPART", "GRAVEL", {{"fuelqty", N(4)}}, {{"rm3det.fuelunit", "2.5"}, {"rm3det.fuel", "10"}}},
      // the time line's amount from its own quantity, in both spellings
      {"getmat",
       "rm3time.fuelpart",
       "GRAVEL",
       {{"fuelqty", N(3)}, {"fuel", N(7)}},
       {{"rm3time.fuelpart", "GRAVEL"}, {"rm3time.fuelunit", "2.5"}, {"rm3time.fuel", "7.5"}}},
      {"getmat3", "RM3time.FUELPART", "GRAVEL", {{"fuelqty", N(2)}}, {{"rm3time.fuelunit", "2.5"}, {"rm3time.fuel", "5"}}},
      {"getmat", "rm3time.mat3", "GRAVEL", {}, {{"rm3time.mat3", "GRAVEL"}, {"rm3time.mat3cost", "2.5"}}},
      {"getmat", "RM3time.mat5", "GRAVEL", {}, {{"rm3time.mat5cost", "2.5"}}},
      // only the two spellings: a mixed one gets the code alone
      {"getmat",
       "Rm3Det.FuelPart",
       "GRAVEL",
       {{"fuelqty", N(10)}},
       {{"rm3det.fuelpart", "GRAVEL"}, {"rm3det.fuel", "0"}}},
      {"getmat", "wodetail.mat1", "GRAVEL", {}, {{"wodetail.mat1cost", "2.5"}, {"wodetail.unittype", "TON"}}},
      {"getmat", "rm3det.mat1", "GRAVEL", {}, {{"rm3det.mat1", "GRAVEL"}, {"rm3det.mat1cost", "2.5"}}},
      // getmtab applies the material cases to an equipment row
      {"getmtab", "rm3det.mat1", "GRADER", {}, {{"rm3det.mat1", "GRADER"}, {"rm3det.mat1cost", "60"}}},
      {"geteqp",
       "rm3det.eq1",
       "GRADER",
       {},
       {{"rm3det.eq1", "GRADER"}, {"rm3det.eq1cost", "60"}, {"rm3det.eq1cpm", "1.25"}}},
      {"geteqp", "rm3time.spreader", "GRADER", {}, {{"rm3time.scost", "60"}, {"rm3time.scpm", "1.25"}}},
      {"geteqp",
       "ttran.item",
       "GRADER",
       {},
       {{"ttran.item", "GRADER"}, {"ttran.ucost", "60"}, {"ttran.idesc", "MOTOR GRADER"}}},
      {"getveh", "rm3det.eq1", "T-1", {}, {{"rm3det.eq1", "T-1"}, {"rm3det.eq1cost", "40"}, {"rm3det.eq1cpm", "0.5"}}},
      {"getveh", "ttran.item", "T-1", {}, {{"ttran.item", "T-1"}, {"ttran.ucost", "0"}}},
      {"getmat", "hvtfmast.material", "GRAVEL", {}, {{"hvtfmast.material", "GRAVEL"}}},
  };
  for (const WriteCase& c : cases) {
    Folder f;
    std::string table(c.binding, std::string(c.binding).find('.'));
    // Only the table name is put in small letters, to create the record. The picker gets the
    // binding as spelled, because the spelling decides some of the cases.
    for (char& ch : table) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    f.caller(table, c.before);
    // Vehicles are found by their number, rows of the cost table by `cd`.
    f.pick(c.picker, c.binding, lkt::pickWhere(std::string(c.picker) == "getveh" ? "inv_no" : "cd", c.key));
    for (const auto& [field, v] : c.after) EXPECT_EQ(f.text(field), v) << c.picker << " " << c.binding << " " << field;
  }
}

// When the bound name is a plain variable, the costs go to `newcost` and `newcpm`. Which of them
// are written depends on the name: "ceqp" takes 40 and 0.5, "ceqz" takes neither.
TEST(CostTablePickers, FixedCostVariables) {
  const struct {
    const char* picker;
    const char* binding;
    const char* key;
    const char* cost;
    const char* cpm;
  } cases[] = {
      {"geteqp", "ceqx", "GRADER", "60", "1.25"},
      {"getmat", "cmatx", "GRAVEL", "2.5", "7"},  // no cost per mile for a material
      {"getveh", "ceqp", "T-1", "40", "0.5"},
      {"getveh", "ceqz", "T-1", "7", "7"},  // "eq" at 2 alone: the vehicle number only
  };
  for (const auto& c : cases) {
    Folder f;
    f.declare(c.binding);
    // No sample row has a cost of 7, so a 7 found after the pick means that the variable was left
    // alone.
    f.declare("newcost", N(7));
    f.declare("newcpm", N(7));
    f.pick(c.picker, c.binding, lkt::pickWhere(std::string(c.picker) == "getveh" ? "inv_no" : "cd", c.key));
    EXPECT_EQ(f.text(c.binding), c.key) << c.binding;
    EXPECT_EQ(f.text("newcost"), c.cost) << c.binding;
    EXPECT_EQ(f.text("newcpm"), c.cpm) << c.binding;
  }
}

// Goes from the first material picker to its twin and back, then picks. Three windows are shown
// for one call, and the binding carries through to the last.
TEST(CostTablePickers, TheMaterialTwins) {
  Folder f;
  f.caller("rm3det");
  std::vector<std::string> bySupplier;
  f.host.actions = {lkt::pressButton(2),
                    [&](lookups::PickerSession& p) {
                      bySupplier = lkt::listed(p, "cd");
                      // Follows whatever picker the button names; the check on the third window
                      // shows that it is the first one again.
                      return lookups::PickerResult::twinOf(*p.press(0));
                    },
                    lkt::pickFirst()};
  lookups::openPicker("getmat", "rm3det.mat1", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 3u);
  EXPECT_EQ(f.host.shown[1].picker, "getmat3");
  EXPECT_EQ(f.host.shown[2].picker, "getmat");
  // The first row is GRAVEL because the inactive ASPHALT, which would sort ahead of it, is not
  // listed.
  EXPECT_EQ(f.text("rm3det.mat1"), "GRAVEL");
}

}  // namespace
