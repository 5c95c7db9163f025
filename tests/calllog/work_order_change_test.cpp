// The change of a work-order number across the family's tables: only matching records change,
// and a refusal or a table that cannot be had changes nothing anywhere.
#include "calllog/work_order_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/calllog_fixture.h"
#include "data/demo_data.h"

using namespace calllogtest;
using xbase::FieldDef;

namespace {

// Runs chgwonum over a folder with the log and some tables of the family, then reads the stored
// columns to see which records took the new number. The tests begin with a plain change and go on
// to what stops one: a blank or too wide number, a target in use that is not confirmed, a locked
// record, a table opened exclusively. After a refusal the log must still hold the old number,
// because the tables change together or not at all. The last test uses the demo folder and takes
// its tables and fields from workOrderFields.
struct FamilyFolder : LogFolder {
  // A family table with its work-order field (and a line number to tell the records apart).
  std::string family(const std::string& name, const char* field, const std::vector<std::string>& numbers,
                     int width = 16) {
    std::vector<th::RowSpec> rows;
    // The line numbers count from 1, in step with the record numbers.
    for (size_t i = 0; i < numbers.size(); ++i)
      rows.push_back({{{field, S(numbers[i])}, {"line", N(double(i + 1))}}});
    std::string p = data::joinPath(data(), name + ".dbf");
    th::makeTable(p, {FieldDef::numeric("line", 4), FieldDef::character(field, width)}, rows);
    return p;
  }
  // Rows give only the work-order number, since that is the one field of the log these tests look
  // at.
  void logWith(const std::vector<std::string>& numbers) {
    std::vector<th::RowSpec> rows;
    for (const auto& n : numbers) rows.push_back({{{"wonumber", S(n)}}});
    make("zlog", rows);
  }
};

const std::string kFrom = "W-100", kTo = "W-200";

}  // namespace

TEST(WorkOrderChange, ChangesOnlyMatchingRecordsOfEveryPresentTable) {
  FamilyFolder f;
  f.logWith({kFrom, "W-101", kFrom});
  std::string ttran = f.family("ttran", "workord", {"W-1000", kFrom});
  std::string rm3det = f.family("rm3det", "project", {"W-7"});
  EXPECT_TRUE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), (std::vector<std::string>{kTo, "W-101", kTo}));
  EXPECT_EQ(th::column(ttran, "workord"), (std::vector<std::string>{"W-1000", kTo}));  // no prefix match
  EXPECT_EQ(th::column(rm3det, "project"), std::vector<std::string>{"W-7"});
  // All six notices appear although the test makes only three tables, so a notice does not prove
  // that a table was there.
  EXPECT_EQ(f.io.shown, (std::vector<std::string>{"Updating Callward", "Updating Orvane", "Updating Hestrel",
                                                  "Updating Accounting", "Updating Accounts Receivable",
                                                  "Updating KZP"}));
  // Both numbers are padded to 16 characters in this message: W-100 is followed by eleven blanks
  // and then the separating one.
  EXPECT_EQ(f.io.waited.back(), "Work Order Number W-100            has been changed to W-200           ");
  EXPECT_TRUE(f.io.questions.empty());
  // Again: nothing holds the old number any more, and the same message shows.
  EXPECT_TRUE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));
  EXPECT_EQ(f.io.waited.size(), 2u);
}

TEST(WorkOrderChange, RefusalsChangeNothing) {
  FamilyFolder f;
  // The second record has no number. If a blank From were accepted, it would match this record and
  // give it W-200.
  f.logWith({kFrom, ""});
  std::string rsal = f.family("rsal", "project", {kFrom}, 10);
  EXPECT_FALSE(calllog::chgwonum(f.data(), std::string(16, ' '), kTo, f.io));  // blank From
  // The number has 14 characters: it fits a field of 16 but not the 10 of rsal. One narrow table
  // is enough to refuse the change for the whole family.
  EXPECT_FALSE(calllog::chgwonum(f.data(), kFrom, "W-200-EXTENDED", f.io));  // rsal holds 10
  EXPECT_EQ(f.io.waited.back(),
            "Work Order Number W-200-EXTENDED does not fit the 10 characters of project in rsal.dbf - nothing was changed");
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), (std::vector<std::string>{kFrom, ""}));
  EXPECT_EQ(th::column(rsal, "project"), std::vector<std::string>{kFrom});
  // No notice was shown, so both refusals came before the updating began.
  EXPECT_TRUE(f.io.shown.empty());
}

TEST(WorkOrderChange, AToAlreadyUsedAsksFirst) {
  FamilyFolder f;
  f.logWith({kFrom});
  // The new number is used only in project and not in the log, so the search for it has to cover
  // the other tables as well.
  std::string project = f.family("project", "workord", {kTo});
  EXPECT_FALSE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));  // any key but Y
  EXPECT_EQ(f.io.waited.back(), "Work Order Number W-200 is already used - its records will be joined - Press Y to Confirm");
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), std::vector<std::string>{kFrom});
  f.io.keys = {"y"};
  EXPECT_TRUE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), std::vector<std::string>{kTo});
  EXPECT_EQ(th::column(project, "workord"), std::vector<std::string>{kTo});
  // A number changed to itself asks nothing.
  size_t asked = f.io.waited.size();
  EXPECT_TRUE(calllog::chgwonum(f.data(), kTo, kTo, f.io));
  EXPECT_EQ(f.io.waited.size(), asked + 1);
  EXPECT_EQ(f.io.waited.back(), "Work Order Number W-200            has been changed to W-200           ");
}

TEST(WorkOrderChange, ATableHeldByAnotherProcessChangesNothingAnywhere) {
  FamilyFolder f;
  f.logWith({kFrom});
  std::string ttran = f.family("ttran", "workord", {"W-5", kFrom});
  {
    th::HeldElsewhere locker([ttran] {
      // Static, so that the cursor and its lock outlive this function and last as long as the
      // holding process.
      static std::unique_ptr<xbase::Cursor> c;
      c = xbase::Cursor::open(ttran);
      // Record 2 is the one with W-100, so the change cannot do without it.
      c->gotoRecord(2);
      return c->lockRecord();
    });
    ASSERT_TRUE(locker.opened());
    EXPECT_FALSE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));
    EXPECT_EQ(f.io.waited.back(), "ttran.dbf is locked by another workstation - nothing was changed");
  }
  {
    // The first holder had to end with its block: an exclusive open would fail while another
    // process still has the table open.
    th::HeldElsewhere exclusive([ttran] {
      static std::unique_ptr<xbase::Cursor> c;
      xbase::OpenOptions o;
      o.exclusive = true;
      c = xbase::Cursor::open(ttran, {}, o);
      return true;
    });
    ASSERT_TRUE(exclusive.opened());
    EXPECT_FALSE(calllog::chgwonum(f.data(), kFrom, kTo, f.io));
    EXPECT_EQ(f.io.waited.back(), "ttran.dbf is in use by another workstation - nothing was changed");
  }
  // The log itself was free in both attempts and still keeps its number, so one table that cannot
  // be had holds back all the others.
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), std::vector<std::string>{kFrom});
  EXPECT_EQ(th::column(ttran, "workord"), (std::vector<std::string>{"W-5", kFrom}));
  EXPECT_TRUE(f.io.shown.empty());
}

// The program's own data folder: each of the nine tables holds the demo's work order.
TEST(WorkOrderChange, RunsOnTheDemoDataFolderAndNamesATableItSkips) {
  FamilyFolder f;
  data::createDemoDataFolder(f.data());
  const std::string from = "0000001000", to = "W-2000";
  auto holding = [&](const std::string& number) {  // the tables with a record of that number
    std::vector<std::string> tables;
    for (const auto& w : calllog::workOrderFields()) {
      const std::string path = data::joinPath(f.data(), std::string(w.table) + ".dbf");
      // A table without the field is passed over here, because reading a missing column would say
      // nothing about the number.
      if (!th::openRead(path)->schema().find(w.field)) continue;
      const auto values = th::column(path, w.field);
      if (std::find(values.begin(), values.end(), number) != values.end()) tables.push_back(w.table);
    }
    return tables;
  };
  const std::vector<std::string> every{"zlog", "project", "rm3head", "rm3det", "butran",
                                       "bu2",  "buinv",   "ttran",   "rsal"};
  // Checked first and as a precondition: if a table lacked the number from the start, its later
  // absence would prove nothing.
  ASSERT_EQ(holding(from), every);
  EXPECT_TRUE(calllog::chgwonum(f.data(), from, to, f.io));
  EXPECT_EQ(holding(to), every);
  EXPECT_TRUE(holding(from).empty());
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"Work Order Number 0000001000       has been changed to W-2000          "});

  // A module's table of an older layout, without the field, is left and named; the rest change.
  std::filesystem::remove(data::joinPath(f.data(), "buinv.dbf"));
  // The index goes with its table, as it describes the old records and fields and not those of the
  // table made next.
  std::filesystem::remove(data::joinPath(f.data(), "buinv.cdx"));
  // The number now sits in a field of another name, and the field to be changed is missing from
  // the table.
  f.family("buinv", "vendor", {to});
  f.io.waited.clear();
  // Changes the number back. No record holds the first number any more, so no question about
  // joining comes up among the messages.
  EXPECT_TRUE(calllog::chgwonum(f.data(), to, from, f.io));
  EXPECT_EQ(holding(from), (std::vector<std::string>{"zlog", "project", "rm3head", "rm3det", "butran", "bu2",
                                                     "ttran", "rsal"}));
  ASSERT_EQ(f.io.waited.size(), 2u);
  EXPECT_EQ(f.io.waited[0], "These tables have no work order field and were skipped: buinv.dbf (project)");
  EXPECT_EQ(f.io.waited[1], "Work Order Number W-2000           has been changed to 0000001000      ");
}
