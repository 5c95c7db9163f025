// The scan's log-number check: a number held by two calls of the log, two of the archive or one
// of each is named, both by the check and by callward-scan; numbers that stand once, blank
// numbers and deleted calls are no repeats.
#include "data/log_number_check.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/temp_folder.h"
#include "support/table_helpers.h"

using th::S;

namespace {

th::RowSpec call(const std::string& logno, bool deleted = false) { return {{{"logno", S(logno)}}, deleted}; }

}  // namespace

TEST(LogNumberCheck, NamesEveryNumberHeldByMoreThanOneCall) {
  testsupport::TempFolder dir;
  th::makeCatalogueTable(dir.str(), "zlog",
                         {call("12"), call("9"), call("12"), call("3"), call(""), call(""), call("5"), call("5", true),
                          call("9"), call("7"), call("   40")});
  th::makeCatalogueTable(dir.str(), "zloghist", {call("3"), call("40"), call("40"), call("7"), call("8", true)});
  EXPECT_EQ(data::repeatedLogNumberLines(dir.str()),
            (std::vector<std::string>{
                "zlog.dbf: log numbers held by more than one call: 9, 12",
                "zloghist.dbf: log number held by more than one call: 40",
                "zlog.dbf: log numbers also in zloghist.dbf (run the archive or the retrieval again to finish it): 3, 7",
            }));

  std::string out;
  EXPECT_EQ(testsupport::run(std::string(CALLWARD_BINARY_DIR) + "/callward-scan " + dir.path(), &out), 1);
  EXPECT_NE(out.find("\nzlog.dbf: log numbers held by more than one call: 9, 12\n"), std::string::npos) << out;
  EXPECT_NE(out.find("also in zloghist.dbf (run the archive or the retrieval again to finish it): 3, 7\n"),
            std::string::npos)
      << out;
}

TEST(LogNumberCheck, NumbersThatStandOnceAreNoRepeats) {
  testsupport::TempFolder dir;
  EXPECT_TRUE(data::repeatedLogNumberLines(dir.str()).empty());  // no log at all
  th::makeCatalogueTable(dir.str(), "zlog", {call("1"), call("2"), call("1", true), call(" 3")});
  EXPECT_TRUE(data::repeatedLogNumberLines(dir.str()).empty());
  th::makeCatalogueTable(dir.str(), "zloghist", {call("3"), call("4")});
  EXPECT_TRUE(data::repeatedLogNumberLines(dir.str()).empty());
}
