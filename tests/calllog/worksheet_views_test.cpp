// The work-sheet views' data: the lines of a call by log number, the headers and lines of its
// work order, and the message when the sibling module's tables are missing.
#include "calllog/worksheet_views.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"

using namespace calllogtest;
using xbase::FieldDef;
using xbase::TagDef;

namespace {

// Makes the line table rm3det and the header table rm3head, and checks which records the two views
// pick. openCallWorksheetLines selects lines by log number; openWorkOrderSheets takes the headers
// of a work order and pairs each with the lines that share its recnum. The pairs hold record
// numbers and not values, so the order in which the tests list their rows decides the numbers
// expected.
struct SheetFolder : LogFolder {
  void lines(const std::vector<th::RowSpec>& rows) {
    th::makeTable(data::joinPath(data(), "rm3det.dbf"),
                  {FieldDef::character("logno", 10), FieldDef::character("project", 16), FieldDef::numeric("recnum", 7),
                   FieldDef::date("date"), FieldDef::memo("comments"), FieldDef::character("emp1", 20)},
                  rows, xbase::TableVariant::Legacy,
                  {TagDef{"logno1", "logno", "", false, false}, TagDef{"recnum", "recnum", "", false, false}});
  }
  void headers(const std::vector<th::RowSpec>& rows) {
    th::makeTable(data::joinPath(data(), "rm3head.dbf"),
                  {FieldDef::numeric("recnum", 7), FieldDef::character("project", 16), FieldDef::date("date"),
                   FieldDef::memo("comments"), FieldDef::numeric("allemptot", 12, 2)},
                  rows, xbase::TableVariant::Legacy, {TagDef{"date", "date", "", false, false}});
  }
};

th::RowSpec line(const char* logno, const char* project, double recnum, const char* emp) {
  return {{{"logno", S(logno)}, {"project", S(project)}, {"recnum", N(recnum)}, {"emp1", S(emp)}}};
}
th::RowSpec header(double recnum, const char* project, int day) {
  return {{{"recnum", N(recnum)}, {"project", S(project)}, {"date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 1, day))}}};
}

// Walks the cursor in its current order and leaves it past the last record, so a test must
// position it again before using a record.
std::vector<std::string> emps(xbase::Cursor& c) {
  std::vector<std::string> out;
  for (c.first(); !c.eof(); c.skip(1)) out.push_back(xbase::rtrim(c.text("emp1").bytes));
  return out;
}

}  // namespace

TEST(WorksheetViews, WithoutTheTablesTheViewsSaySoAndOpenNothing) {
  SheetFolder f;
  EXPECT_FALSE(calllog::openCallWorksheetLines(f.data(), "1", f.io));
  EXPECT_EQ(f.io.waited.back(), "Hestrel Files not found");
  f.lines({});  // one of the two is not enough
  EXPECT_FALSE(calllog::openWorkOrderSheets(f.data(), "W-1", f.io));
  EXPECT_EQ(f.io.waited.back(), "Hestrel Files not found");
  // The header table is still missing here, yet the message is about the number: a blank work
  // order is turned down before the tables are looked for.
  EXPECT_FALSE(calllog::openWorkOrderSheets(f.data(), "", f.io));
  EXPECT_EQ(f.io.waited.back(), "There is not a Work Order Number for that record");
}

TEST(WorksheetViews, LinesOfTheCallAndSheetsOfItsWorkOrder) {
  SheetFolder f;
  // DEE belongs to call 7 but carries recnum 2, so that line appears both under the call and under
  // work order W-9.
  f.lines({line("7", "W-1", 1, "ANN"), line("8", "W-9", 2, "BOB"), line("", "", 3, "CAL"), line("7", "W-9", 2, "DEE")});
  f.headers({header(2, "W-9", 5), header(1, "W-1", 3), header(4, "W-1", 4), header(3, "W-2", 6)});
  auto l = calllog::openCallWorksheetLines(f.data(), "7", f.io);
  ASSERT_TRUE(l);
  EXPECT_EQ(emps(*l), (std::vector<std::string>{"ANN", "DEE"}));
  // A blank log number finds only the lines that have none; it does not act as a wildcard for all
  // lines.
  EXPECT_EQ(emps(*calllog::openCallWorksheetLines(f.data(), "", f.io)), std::vector<std::string>{"CAL"});

  auto v = calllog::openWorkOrderSheets(f.data(), "W-9", f.io);
  ASSERT_TRUE(v);
  ASSERT_EQ(v->rows.size(), 2u);  // header 2's two lines
  EXPECT_EQ(v->rows[0].line, 2u);
  EXPECT_EQ(v->rows[1].line, 4u);
  auto w = calllog::openWorkOrderSheets(f.data(), "W-1", f.io);
  ASSERT_EQ(w->rows.size(), 2u);  // header 1 with its line, then header 4 without any, by date
  // These are record numbers: record 2 is the header with recnum 1, dated the 3rd, and record 3
  // the one with recnum 4, dated the 4th.
  EXPECT_EQ(w->rows[0].head, 2u);
  EXPECT_EQ(w->rows[0].line, 1u);
  EXPECT_EQ(w->rows[1].head, 3u);
  // Record numbers start at 1, so 0 can stand for a header without a line. Code that goes to the
  // line's record has to test for it first.
  EXPECT_EQ(w->rows[1].line, 0u);
  // A change is written at once.
  w->det->gotoRecord(1);
  w->det->replace("emp1", S("EVE"));
  EXPECT_EQ(th::column(data::joinPath(f.data(), "rm3det.dbf"), "emp1")[0], "EVE");
  EXPECT_EQ(calllog::workOrderSheetColumns().size(), 14u);
  EXPECT_EQ(calllog::worksheetLineColumns()[1].preview, 80);
}
