// The duplicate work code removal on a demo data folder's work codes with duplicates added.
#include "masters/programs/fixmoptb.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/demo_data.h"
#include "support/scripted_io.h"
#include "support/table_helpers.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace {


struct Code {
  const char* opno;
  double opcode;
  const char* desc;
};

// The demo table gets five more rows, three of them repeats of an opno and opcode pair stored
// earlier: two of PAT 1 and one of SNW 2. The other two differ from PAT 1 in one part, the number
// or the letter case, and so must survive.
class Fixmoptb : public testing::Test {
 protected:
  void SetUp() override {
    data::createDemoDataFolder(folder.str());
    path = xbase::findFileNoCase(folder.str(), "moptab.dbf");
    ASSERT_FALSE(path.empty());
    // Demo codes start at record 1 ("PAT" 1.000) and run to 6.
    add({{"PAT", 1.0, "SECOND PATCHING"},
         {"PAT", 1.0, "THIRD PATCHING"},
         {"PAT", 2.0, "OTHER CODE"},
         {"pat", 1.0, "LOWER CASE"},
         {"SNW", 2.0, "DUPLICATE SNOW"}});
  }
  // Appends in the order given, which matters because the removal keeps the earliest record of a
  // code. The cursor closes on return, so the fixture does not hold the table when the removal
  // runs.
  void add(const std::vector<Code>& codes) {
    auto c = xbase::Cursor::open(path);
    for (const Code& k : codes) {
      c->appendBlank();
      c->replaceText("opno", k.opno);
      c->replace("opcode", xbase::Value::numeric(k.opcode));
      c->replaceText("opdesc", k.desc);
      c->commit();
    }
  }
  // The tests rely on this list leaving out records marked as deleted.
  std::vector<std::string> descriptions() const { return th::column(path, "opdesc"); }

  testsupport::TempFolder folder{"fixmoptb"};
  std::string path;
  testing_io::ScriptedIo io;
};

TEST_F(Fixmoptb, KeepsTheEarliestOfEachTwoPartCode) {
  // One key answers the question and the other acknowledges the closing message; a lower-case y
  // has to count as a yes.
  io.keys = {"y", " "};
  const masters::FixmoptbResult r = masters::fixmoptb(folder.str(), io);
  EXPECT_TRUE(r.ran);
  EXPECT_EQ(r.removed, 3);
  const std::vector<std::string> left = descriptions();
  auto has = [&](const char* d) { return std::find(left.begin(), left.end(), d) != left.end(); };
  EXPECT_TRUE(has("POTHOLE PATCHING"));  // the first stored PAT 1
  EXPECT_FALSE(has("SECOND PATCHING"));
  EXPECT_FALSE(has("THIRD PATCHING"));
  EXPECT_TRUE(has("OTHER CODE"));   // same opno, other opcode
  EXPECT_TRUE(has("LOWER CASE"));   // opno differing in case
  EXPECT_TRUE(has("SNOW PLOWING"));
  EXPECT_FALSE(has("DUPLICATE SNOW"));
  EXPECT_EQ(th::deletedCount(path), 3u);  // marked, not packed
  EXPECT_EQ(io.waited, (std::vector<std::string>{masters::kFixmoptbConfirm, masters::kFixmoptbDone}));
}

TEST_F(Fixmoptb, AFirstAlreadyDeletedLeavesTheNextOfTheRun) {
  {
    // The braces close this cursor before the removal opens the same table.
    auto c = xbase::Cursor::open(path);
    c->gotoRecord(1);  // POTHOLE PATCHING
    c->deleteRecord();
  }
  io.keys = {"Y"};
  // With record 1 gone, SECOND PATCHING is the first live PAT 1, so THIRD PATCHING and DUPLICATE
  // SNOW are the 2 removed.
  EXPECT_EQ(masters::fixmoptb(folder.str(), io).removed, 2);
  const std::vector<std::string> left = descriptions();
  EXPECT_NE(std::find(left.begin(), left.end(), "SECOND PATCHING"), left.end());
}

TEST_F(Fixmoptb, AnyKeyButYDoesNothing) {
  for (const char* key : {"n", "N", " ", "\x1b", ""}) {
    io.keys = {key};
    const masters::FixmoptbResult r = masters::fixmoptb(folder.str(), io);
    EXPECT_FALSE(r.ran) << key;
    EXPECT_EQ(th::deletedCount(path), 0u) << key;
  }
  // The log is kept across the loop, so five passes with one question each make 5; a closing
  // message in one pass would raise it.
  EXPECT_EQ(io.all.size(), 5u);  // only the question, each time
}

TEST_F(Fixmoptb, ATableHeldElsewhereIsRefusedAndNothingMarked) {
  th::HeldElsewhere held(path);
  ASSERT_TRUE(held.opened());
  io.keys = {"Y"};
  EXPECT_FALSE(masters::fixmoptb(folder.str(), io).ran);
  EXPECT_EQ(io.waited.back(), masters::kWorkCodesInUse);
  EXPECT_FALSE(io.saw(masters::kFixmoptbDone));
  EXPECT_EQ(th::deletedCount(path), 0u);
}

}  // namespace
