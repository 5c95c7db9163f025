// The pickers over the Callward file: work-order numbers, log numbers and dates into bounds, and
// a call carried over into the family's work-sheet records.
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"

namespace {

using lkt::LookupFixture;
using lkt::N;
using lkt::pickWhere;
using lkt::S;
using xbase::Date;
using xbase::Value;

// Checks the pickers that list calls from zlog, each opened for a variable or for a work-sheet
// record. SetUp stores two calls: number 2 with nearly every field filled and a work order, number
// 1 with neither. Tests pick by log number and read what arrived in the caller, while the last two
// cancel and look at the list itself: column formats, starting order and the sort buttons.
class LogPickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Call 2 is stored before call 1, so the order of adding is the reverse of the order by log
    // number. date and dated differ, which shows which of them a target field was filled from.
    f.table("zlog", {{{{"logno", S("0000000002")},
                       {"wonumber", S("WO-7")},
                       {"date", Value::ofDate(Date::fromYmd(2026, 3, 1))},
                       {"dated", Value::ofDate(Date::fromYmd(2026, 3, 9))},
                       {"rdname", S("ADAMS ROAD")},
                       {"route", S("CR-0001")},
                       {"loccode", S("CR-0001-001")},
                       {"location", S("MAIN ST")},
                       {"toloc", S("ELM ST")},
                       {"log_point", N(1.25)},
                       {"twp", S("NTP")},
                       {"lname", S("ZIMMER")},
                       {"fname", S("ANNA")},
                       {"phone", S("555-111-2222")},
                       {"city", S("NORTHFIELD")},
                       {"callinst", S("POTHOLE")},
                       {"culv_no", S("C-1")},
                       {"sign_no", S("S-1")}}},
                     {{{"logno", S("0000000001")},
                       {"date", Value::ofDate(Date::fromYmd(2026, 2, 1))},
                       {"rdname", S("BIRCH LANE")},
                       {"route", S("CR-0002")}}}});
  }
  LookupFixture f;
};

TEST_F(LogPickers, WorkOrderBoundsIncludingACallWithoutOne) {
  // Starting from "?" makes a blank result meaningful: it can only be there because the pick wrote
  // it.
  for (const char* v : {"mwonum9", "bwonumw", "bproject", "projecte"}) f.declare(v, S("?"));
  f.run("kbrfpop", "mwonum9", pickWhere("logno", "0000000001"));
  // A call without a work order still overwrites the bound, with blanks to the full width of 16.
  // f.value is used because f.text would give an empty string for a blank of any width.
  EXPECT_EQ(f.value("mwonum9").text, std::string(16, ' '));
  f.run("kbrfpop", "bwonumw", pickWhere("logno", "0000000002"));
  EXPECT_EQ(f.text("bwonumw"), "WO-7");
  f.run("kbrfpop", "bproject", pickWhere("logno", "0000000002"));
  EXPECT_EQ(f.text("bproject"), "WO-7");
  // projecte is tested on the picker directly, so this says nothing about a dispatcher row for it.
  f.pick("getzlogm", "projecte", pickWhere("logno", "0000000002"));
  EXPECT_EQ(f.text("projecte"), "WO-7");
}

TEST_F(LogPickers, LogNumbersAndDatesIntoBoundsAndNothingElse) {
  f.declare("mlogno9");
  f.declare("mdate5");
  f.run("kbrfpop", "mlogno9", pickWhere("logno", "0000000001"));
  EXPECT_EQ(f.text("mlogno9"), "0000000001");
  f.run("kbrfpop", "mdate5", pickWhere("logno", "0000000002"));
  // f.text gives a date as year, month and day without separators, so 1 March 2026 reads 20260301.
  EXPECT_EQ(f.text("mdate5"), "20260301");
  f.caller("zlog", {{"date", Value::ofDate(Date::fromYmd(2020, 1, 1))}});
  // "date" starts at 6 in "zlog.date", not at 2 as in "mdate5". The pick goes through, but the
  // record keeps its 2020 date.
  f.pick("getzlogb", "zlog.date", pickWhere("logno", "0000000002"));  // no "date" at 2: nothing
  EXPECT_EQ(f.text("zlog.date"), "20200101");
  // Three windows opened, so the unchanged date above comes from the picker writing nothing and
  // not from its failing to open.
  EXPECT_EQ(f.host.shown.size(), 3u);
}

TEST_F(LogPickers, AWorkSheetHeaderByWorkOrderEndsWithBothNumbersAndKeepsItsCodeForABlankOne) {
  // The seeds cover both outcomes. opno and workcode have no value in the picked call and must
  // survive, while culv_no has one and must change from MINE to C-1.
  f.caller("rm3head", {{"opno", S("OWN")}, {"workcode", N(5)}, {"culv_no", S("MINE")}});
  f.pick("getzlogm", "rm3head.project", pickWhere("logno", "0000000002"));
  // Several fields change name on the way: location goes to bloc, toloc to eloc, callinst to com2
  // and dated to complete, hence 20260309 and not the call's own date of 1 March.
  const std::pair<const char*, const char*> expect[] = {
      {"project", "WO-7"},   {"logno", "0000000002"}, {"rtno", "CR-0001"},   {"rdname", "ADAMS ROAD"},
      {"roadsec", "CR-0001-001"}, {"bloc", "MAIN ST"}, {"eloc", "ELM ST"},    {"log_point", "1.25"},
      {"twp", "NTP"},        {"lname", "ZIMMER"},     {"phone", "555-111-2222"}, {"city", "NORTHFIELD"},
      {"com2", "POTHOLE"},   {"complete", "20260309"}, {"opno", "OWN"},       {"workcode", "5"},
      {"culv_no", "C-1"},    {"sign_no", "S-1"},      {"guard_no", ""},
  };
  for (auto [field, value] : expect) EXPECT_EQ(f.text(std::string("rm3head.") + field), value) << field;
}

TEST_F(LogPickers, AWorkSheetLineByLogNumber) {
  f.caller("rm3det");
  f.pick("getzlgm2", "rm3det.logno", pickWhere("logno", "0000000002"));
  EXPECT_EQ(f.text("rm3det.logno"), "0000000002");
  // Picking by log number brings the work order too, so the line ends with both numbers whichever
  // one opened the picker.
  EXPECT_EQ(f.text("rm3det.project"), "WO-7");
  EXPECT_EQ(f.text("rm3det.route"), "CR-0001");
  EXPECT_EQ(f.text("rm3det.loccode"), "CR-0001-001");
  EXPECT_EQ(f.text("rm3det.bloc"), "MAIN ST");
  // The same log_point goes to blog here but keeps its name in rm3head; rsal below has its own
  // names for route and road.
  EXPECT_EQ(f.text("rm3det.blog"), "1.25");
  f.caller("rsal");
  f.pick("getzlogm", "rsal.project", pickWhere("logno", "0000000002"));
  EXPECT_EQ(f.text("rsal.route_no"), "CR-0001");
  EXPECT_EQ(f.text("rsal.roadname"), "ADAMS ROAD");
}

TEST_F(LogPickers, TheListShowsDatesAndNumbersAsTheBoxesDo) {
  f.pick("getzlgm2", "mlogno9", [](lookups::PickerSession& p) {
    // Call 2 is last although it was stored first, so the list runs by log number.
    p.cursor().last();
    EXPECT_EQ(p.columnText(0), "0000000002");
    EXPECT_EQ(p.columnText(1), "03/01/2026");
    return lookups::PickerResult::cancelled();
  });
  // SetUp does not make moptab, so it is added here for the number format: 10.5 is shown with
  // three decimals, right-aligned in 8 characters.
  f.table("moptab", {{{{"opno", S("BRM")}, {"opcode", N(10.5)}}}});
  f.pick("getopcod", "mopcode5", [](lookups::PickerSession& p) {
    EXPECT_EQ(p.columnText(0), "  10.500");
    return lookups::PickerResult::cancelled();
  });
}

TEST_F(LogPickers, SortButtonsReorderInPlaceFromTheFirstRecord) {
  f.pick("getzlogm", "mwonum9", [](lookups::PickerSession& p) {
    EXPECT_EQ(xbase::rtrim(p.cursor().text("logno").bytes), "0000000001");  // a blank work order first
    // press takes a position in this list, so the captions are checked first: 1 is Road Name and 3
    // is Log #.
    const std::vector<std::string> captions = {"Date", "Road Name", "Work Order", "Log #"};
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(p.def().buttons[i].caption, captions[i]);
    p.cursor().last();
    // No value means the window stays open. A button that ended the pick would return a result
    // here.
    EXPECT_FALSE(p.press(1).has_value());  // "Road Name"
    EXPECT_EQ(xbase::rtrim(p.cursor().text("rdname").bytes), "ADAMS ROAD");
    // The cursor stands on ADAMS ROAD, which is call 2. Landing on call 1 therefore shows that the
    // press went to the first record of the new order.
    EXPECT_FALSE(p.press(3).has_value());  // "Log #": the first column still shows the work order
    EXPECT_EQ(xbase::rtrim(p.cursor().text("logno").bytes), "0000000001");
    EXPECT_EQ(p.def().columns[0].field, "wonumber");
    return lookups::PickerResult::cancelled();
  });
}

}  // namespace
