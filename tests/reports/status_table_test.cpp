// The work-order status table over a data folder with and without the family's tables.
#include <gtest/gtest.h>

#include "support/scripted_io.h"
#include "data/catalogue_family.h"
#include "log_fixture.h"
#include "reports/status_table.h"

namespace {

using rt::D;
using th::N;
using th::S;

// Builds a temporary data folder holding five calls, lets a test add the other tables it needs,
// and reads the finished status table back as trimmed text. Tables must be written with family()
// or allFamily() before lines() runs, because lines() constructs a new StatusTable over the folder
// on each call; a table added between two calls shows up in the second. classes() then cuts the
// rows of one work order down to "class:name" strings, which the tests compare in order.
struct StatusFolder {
  testsupport::TempFolder folder{"status"};
  StatusFolder() {
    th::makeCatalogueTable(folder.str(), "zlog",
                           {{{{"logno", S("1")}, {"wonumber", S("W1")}, {"fname", S("ZOE")}, {"lname", S("YOUNG")},
                              {"date", D(2020, 1, 1)}, {"callinst", S("POTHOLE ON MILL ROAD")}}},
                            {{{"logno", S("2")}, {"wonumber", S("W1")}, {"fname", S("ABE")}, {"lname", S("ALLEN")},
                              {"date", D(2024, 3, 10)}}},
                            {{{"logno", S("3")}, {"wonumber", S("W2")}, {"fname", S("AMY")}, {"date", D(2024, 3, 1)}}},
                            {{{"logno", S("4")}, {"fname", S("NOORDER")}, {"date", D(2024, 3, 1)}}},
                            {{{"logno", S("5")}, {"wonumber", S("X9")}, {"date", D(2024, 3, 1)}}}});
  }
  // The field list comes from the family definition, so a row names just the fields it fills.
  // ASSERT_NE returns from this helper alone: on an unknown name the test fails but runs on
  // without the table.
  void family(const std::string& name, const std::vector<th::RowSpec>& rows) {
    const data::TableDef* def = data::findFamilyTable(name);
    ASSERT_NE(def, nullptr) << name;
    th::makeTable(folder.file(name + ".dbf"), def->fields, rows, data::kTableVariant);
  }
  // The rows are chained by key: project W1 has recnum 1, the wodetail line with recnum 1 names E1
  // and M1, and the two masters turn these into CREW ONE and GRAVEL. W2 has recnum 2 and no detail
  // line.
  void allFamily() {
    family("project", {{{{"workord", S("W1")}, {"recnum", N(1)}, {"stdate", D(2024, 2, 1)}}},
                       {{{"workord", S("W2")}, {"recnum", N(2)}, {"stdate", D(2024, 2, 2)}}}});
    family("wodetail", {{{{"recnum", N(1)}, {"emp1", S("E1")}, {"mat1", S("M1")}}}});
    family("hvtfmast", {{{{"initial01", S("E1")}, {"name01", S("CREW ONE")}}}});
    // Both rows have code M1 and differ in cdtype, so a lookup by code alone could return the
    // wrong text.
    family("mtable", {{{{"cdtype", S("M")}, {"cd", S("M1")}, {"matdesc", S("GRAVEL")}}},
                      {{{"cdtype", S("E")}, {"cd", S("M1")}, {"matdesc", S("NOT A MATERIAL")}}}});
    family("bu2", {{{{"project", S("W1")}, {"date", D(2024, 3, 5)}, {"code", S("100")}, {"vendor", S("ACME")},
                     {"amount", N(12.5)}}}});
  }
  struct Line {
    std::string cls, wo, com2, ad2;
  };
  // The cursor belongs to the local table, so the values are copied into strings before the table
  // goes at the return.
  std::vector<Line> lines(const reports::StatusRanges& r = {}, const reports::StatusSettings& s = {}) {
    reports::StatusTable t(folder.str(), r, s, &io);
    std::vector<Line> out;
    xbase::Cursor& c = t.begfile();
    for (c.first(); !c.eof(); c.skip(1))
      out.push_back({xbase::rtrim(c.text("billed").bytes), xbase::rtrim(c.text("ad1").bytes), xbase::rtrim(c.text("com2").bytes),
                     xbase::rtrim(c.text("ad2").bytes)});
    return out;
  }
  // Keeps the table's row order, so a comparison checks sorting as well as content. A blank name
  // leaves "1:".
  std::vector<std::string> classes(const std::vector<Line>& ls, const std::string& wo) {
    std::vector<std::string> out;
    for (const auto& l : ls)
      if (l.wo == wo) out.push_back(l.cls + ":" + l.com2);
    return out;
  }
  // Outlives the StatusTable made in lines(), so a test can still read the messages afterwards.
  testing_io::ScriptedIo io;
};

using Strings = std::vector<std::string>;

// ZOE is stored before ABE, yet ABE must come first, so stored order is not enough to pass.
TEST(StatusTable, TheExampleOrderOfOneWorkOrder) {
  StatusFolder f;
  f.allFamily();
  auto ls = f.lines();
  EXPECT_EQ(f.classes(ls, "W1"),
            (Strings{"1:ABE ALLEN", "1:ZOE YOUNG", "A:CREW ONE", "B:GRAVEL", "G:ACME"}));
  // A project without lines: one class "1" row, blank name, ahead of the order's calls.
  EXPECT_EQ(f.classes(ls, "W2"), (Strings{"1:", "1:AMY"}));
  // Blank work orders are a group of their own, first.
  EXPECT_EQ(ls.front().wo, "");
  EXPECT_EQ(ls.front().com2, "NOORDER");
  EXPECT_EQ(f.io.shown, (Strings{"Select Work Orders", "Select Orvane Records", "Select Work Orders"}));
}

TEST(StatusTable, DatesApplyToLinesButNotToCallsOrEstimates) {
  StatusFolder f;
  f.allFamily();
  f.family("rm3det", {{{{"project", S("W1")}, {"date", D(2024, 3, 2)}, {"emp1", S("E1")}, {"eq1", S("T7")},
                        {"mat1", S("M1")}}},
                      {{{"project", S("W1")}, {"date", D(2019, 1, 1)}, {"emp1", S("E1")}}},
                      {{{"project", S("W1")}, {"date", D(2024, 3, 3)}}}});  // names nothing: left out
  // Only the lower bound is set; the other ranges keep their defaults.
  reports::StatusRanges r;
  r.fromDate = xbase::Date::fromYmd(2024, 1, 1);
  auto ls = f.lines(r);
  // The 2020 call stays; the 2019 line goes; a line with three resources gives three rows.
  EXPECT_EQ(f.classes(ls, "W1"), (Strings{"1:ABE ALLEN", "1:ZOE YOUNG", "A:CREW ONE", "B:GRAVEL", "D:CREW ONE",
                                          "E:GRAVEL", "F:", "G:ACME"}));
  // ad2 starts with the date as year, month and day digits, followed by the date in words.
  for (const auto& l : ls) {
    if (l.cls == "D") {
      EXPECT_EQ(l.ad2, "20240302 March 2, 2024");
    } else if (l.cls == "A") {
      EXPECT_EQ(l.ad2, "20240201 February 1, 2024");  // the project's start date
    }
  }
}

TEST(StatusTable, MissingFamilyTables) {
  StatusFolder f;
  auto ls = f.lines();
  // One class "1" row for each of the five calls, including the one with no work order and the one
  // for X9, which has no project.
  ASSERT_EQ(ls.size(), 5u);
  for (const auto& l : ls) EXPECT_EQ(l.cls, "1");
  // The work-sheet lines without the crew master: printed, with blank names.
  f.family("rm3det", {{{{"project", S("W1")}, {"date", D(2024, 3, 2)}, {"emp1", S("E1")}}}});
  EXPECT_EQ(f.classes(f.lines(), "W1"), (Strings{"1:ABE ALLEN", "1:ZOE YOUNG", "D:"}));
}

// The two butran rows differ in vendor and type: R gives H:PAID, P gives no row. The ttran row
// carries only unit T1; its name is found through townr.
TEST(StatusTable, ReceiptsAreTypeROnlyAndInvoicesNameTheirCustomer) {
  StatusFolder f;
  f.family("butran", {{{{"project", S("W1")}, {"date", D(2024, 3, 5)}, {"vendor", S("PAID")}, {"type", S("R")},
                        {"amount", N(3)}}},
                      {{{"project", S("W1")}, {"date", D(2024, 3, 5)}, {"vendor", S("OTHER")}, {"type", S("P")}}}});
  f.family("ttran", {{{{"workord", S("W1")}, {"date", D(2024, 3, 6)}, {"unit", S("T1")}, {"ecost", N(9)}}}});
  f.family("townr", {{{{"unit", S("T1")}, {"tname", S("TOWN ONE")}}}});
  EXPECT_EQ(f.classes(f.lines(), "W1"), (Strings{"1:ABE ALLEN", "1:ZOE YOUNG", "H:PAID", "I:TOWN ONE"}));
}

TEST(StatusTable, DescriptionsFromThePartsAndVehicleMasters) {
  StatusFolder f;
  f.family("rm3det", {{{{"project", S("W1")}, {"date", D(2024, 3, 2)}, {"mat1", S("P1")}, {"mat1loc", S("YARD")},
                        {"eq1", S("12")}}},
                      {{{"project", S("W1")}, {"date", D(2024, 3, 2)}, {"mat1", S("P1")}, {"mat1loc", S("SHED")}}}});
  f.family("raw", {{{{"tagnum", S("P1")}, {"loc", S("YARD")}, {"desc", S("CULVERT PIPE")}}}});
  // Number 123 is stored ahead of 12, so a lookup that accepted a prefix would give FORD-TRUCK
  // instead of CAT-LOADER.
  f.family("vehicle", {{{{"inv_no", S("123")}, {"make", S("FORD")}, {"type", S("TRUCK")}}},
                       {{{"inv_no", S("12")}, {"make", S("CAT")}, {"type", S("LOADER")}}}});
  reports::StatusSettings s;
  s.matp = "KZP Master File";
  s.eqpp = "Vehicle Master File";
  // The part at another location gets no description.
  EXPECT_EQ(f.classes(f.lines({}, s), "W1"),
            (Strings{"1:ABE ALLEN", "1:ZOE YOUNG", "E:", "E:CULVERT PIPE", "F:CAT-LOADER"}));
}

// Throws at one named step and lets the others pass. The std::string makes the comparison one of
// text, not of pointers.
void failAtOrder(const char* step) {
  if (std::string(step) == "order") throw xbase::XbaseError(xbase::ErrorCode::Io, "disk full");
}

TEST(StatusTable, NoWorkTableRemains) {
  StatusFolder f;
  f.allFamily();
  // Adds the bool result as 0 or 1 for each file name in the folder.
  auto leftovers = [&] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.fs()))
      n += data::isLeftoverTableFile(e.path().filename().string());
    return n;
  };
  f.lines();
  f.lines();
  EXPECT_EQ(leftovers(), 0);
  // The hook stays set until it is cleared, and would make later lines() calls throw too.
  // EXPECT_THROW does not leave the test on failure, so the reset below is still reached.
  reports::setRunStepHookForTests(failAtOrder);
  EXPECT_THROW(f.lines(), xbase::XbaseError);
  reports::setRunStepHookForTests(nullptr);
  EXPECT_EQ(leftovers(), 0);
  // An unknown type falls back to a layout name, and an empty date gives empty text.
  EXPECT_EQ(reports::statusLayoutFor("not a type"), "zstatcd");
  EXPECT_EQ(reports::statusDateText({}), "");
}

}  // namespace
