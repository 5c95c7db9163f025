// The import form's dispatcher and its two pickers over the source folder's log.
#include "calllog/import_pickers.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"

using namespace calllogtest;

// Checks which picker name a box name leads to, with an empty result where there is none. The
// first letter may be b or e: "bwho" and "etakeby" both give getzuser. Case counts, so "bRoadname"
// finds nothing, and neither does the longer "bdate1" although "edate" matches.
TEST(ImportPickers, KbrfpopiChoosesByFixedPositions) {
  struct Case {
    const char* name;
    const char* picker;
  };
  for (const Case& c : {Case{"broadname", "getroad"}, Case{"eroute", "getroute"}, Case{"bunit", "gettwp"},
                        Case{"etakeby", "getzuser"}, Case{"bwho", "getzuser"}, Case{"bproject", "getzlogm"},
                        Case{"blogno", "getzlog1"}, Case{"edate", "getzlog2"}, Case{"bdate1", ""},
                        Case{"getdir1", ""}, Case{"bRoadname", ""}, Case{"x", ""}})
    EXPECT_EQ(calllog::kbrfpopi(c.name), c.picker) << c.name;
}

TEST(ImportPickers, ReadTheSourceFolderOnlyAndStoreByBindingName) {
  LogFolder f;
  f.make("zlog", {{{{"logno", S("9")}}}});  // the data folder's own log is never offered
  testsupport::TempFolder src("cw_src");
  // Stored so that the two orders differ: by number call 10 comes first, by date call 20.
  th::makeCatalogueTable(src.str(), "zlog",
                         {{{{"logno", S("20")}, {"date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 1, 2))}}},
                          {{{"logno", S("10")}, {"date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 3, 4))}}}});
  auto byNumber = calllog::openImportPicker(calllog::ImportPicker::ByLogNumber, src.str(), f.io);
  ASSERT_TRUE(byNumber);
  EXPECT_EQ(byNumber->alias(), "zlogsel");
  EXPECT_EQ(xbase::rtrim(calllog::importPickerChoice(calllog::ImportPicker::ByLogNumber, "elogno", *byNumber)->text), "10");
  // A box that doesn't belong to the picker gets no value, even with a record selected.
  EXPECT_FALSE(calllog::importPickerChoice(calllog::ImportPicker::ByLogNumber, "edate", *byNumber));
  auto byDate = calllog::openImportPicker(calllog::ImportPicker::ByDate, src.str(), f.io);
  EXPECT_EQ(calllog::importPickerChoice(calllog::ImportPicker::ByDate, "bdate", *byDate)->date,
            xbase::Date::fromYmd(2024, 1, 2));
  testsupport::TempFolder empty("cw_empty");
  // A folder without the log gives no cursor, and the clerk is told which folder was searched.
  EXPECT_FALSE(calllog::openImportPicker(calllog::ImportPicker::ByDate, empty.str(), f.io));
  EXPECT_EQ(f.io.waited.back(), "ZLOG.DBF IS NOT FOUND IN " + empty.str());
  EXPECT_FALSE(calllog::openImportPicker(calllog::ImportPicker::ByDate, "   ", f.io));  // not the current folder
  // The blanks are trimmed, so the message ends after "IN ".
  EXPECT_EQ(f.io.waited.back(), "ZLOG.DBF IS NOT FOUND IN ");
}
