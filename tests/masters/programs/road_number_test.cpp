// Numbering a road section from `rdrec`: the number read is given and the counter advanced; a
// counter held by another process leaves the section at 0, with the user told and nothing written.
#include "masters/programs/road_number.h"

#include <gtest/gtest.h>

#include "data/demo_data.h"
#include "support/scripted_io.h"
#include "support/table_helpers.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace {

// Starts from known values: the counter at 100 and the first road at 0, which stands for not yet
// numbered. The roads cursor stays on that road, because the numbering works on the cursor's
// current record.
class RoadNumber : public testing::Test {
 protected:
  void SetUp() override {
    data::createDemoDataFolder(folder.str());
    rdrec = xbase::findFileNoCase(folder.str(), "rdrec.dbf");
    auto counter = xbase::Cursor::open(rdrec);
    counter->first();
    counter->replace("recnum", xbase::Value::numeric(100));
    counter->commit();
    roads = xbase::Cursor::open(xbase::findFileNoCase(folder.str(), "rdmast.dbf"), "rdmast");
    roads->first();
    roads->replace("recnum", xbase::Value::numeric(0));
    roads->commit();
  }
  // Opens the table afresh for each reading, so the fixture keeps no cursor of its own on the
  // counter.
  double counterValue() const { return th::openRead(rdrec)->number("recnum"); }

  testsupport::TempFolder folder{"roadnumber"};
  std::string rdrec;
  std::unique_ptr<xbase::Cursor> roads;
  testing_io::ScriptedIo io;
};

TEST_F(RoadNumber, AnUnnumberedRoadGetsTheCounterAndTheCounterGrows) {
  // The road takes the 100 that was read and the counter moves on to 101; the second call finds a
  // number other than 0 and leaves both alone.
  EXPECT_TRUE(masters::numberRoad(*roads, folder.str(), io));
  roads->commit();
  EXPECT_EQ(roads->number("recnum"), 100);
  EXPECT_EQ(counterValue(), 101);
  EXPECT_TRUE(masters::numberRoad(*roads, folder.str(), io));  // numbered already: nothing taken
  EXPECT_EQ(counterValue(), 101);
  EXPECT_TRUE(io.all.empty());
}

TEST_F(RoadNumber, ACounterLockedElsewhereLeavesZeroAndTellsTheUser) {
  const std::string path = rdrec;
  const std::function<bool()> lockIt = [path] {
    // Static, so the cursor and its record lock outlast the call; a local one would be destroyed
    // on return, before the numbering is tried.
    static std::unique_ptr<xbase::Cursor> c;
    c = xbase::Cursor::open(path);
    c->first();
    return c->lockRecord();
  };
  th::HeldElsewhere held(lockIt);
  ASSERT_TRUE(held.opened());
  // The lock is held until the test ends, so a wait of 200 ms is enough to reach the refusal.
  EXPECT_FALSE(masters::numberRoad(*roads, folder.str(), io, std::chrono::milliseconds(200)));
  EXPECT_EQ(roads->number("recnum"), 0);
  EXPECT_EQ(counterValue(), 100);
  EXPECT_EQ(io.messages, std::vector<std::string>{masters::kRoadCounterBusy});
}

}  // namespace
