// The index rebuild names what it could not find: a deleted table, the whole data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/demo_data.h"
#include "data/index_rebuild.h"
#include "support/scripted_io.h"
#include "support/temp_folder.h"

using namespace data;

// Runs the rebuild twice on the same folders: first with one table deleted, then with the whole
// data folder gone. Each run has its own recorder, so the message counts do not mix.
TEST(IndexRebuildMissing, DeletedTableAndMissingFolderAreNamed) {
  testsupport::TempFolder root{"cw_idxmiss"};
  Folders folders{root.sub("data"), root.sub("prog")};
  createDemoDataFolder(folders.data);
  createProgramFolderTables(folders.program);
  std::filesystem::remove(tablePath(folders, table("zlog")));
  {
    testing_io::ScriptedIo io;
    RebuildReport report = kbrfidx(folders, io);
    ASSERT_EQ(report.missing.size(), 1u);
    ASSERT_EQ(io.messages.size(), 1u);
    EXPECT_NE(io.messages[0].find("These files were not found and were not indexed:\nCallward File (" +
                                  tablePath(folders, table("zlog")) + ")"),
              std::string::npos)
        << io.messages[0];
    // The list of missing files must come before the closing text, which still appears because the
    // other tables were indexed.
    EXPECT_LT(io.indexOf(io.messages[0]), io.indexOf("Indexing completed"));
  }
  // Without the folder the run gives a single message and no completion text, but it still sends
  // the ALT+S keystroke, as a full run does.
  std::filesystem::remove_all(folders.data);
  testing_io::ScriptedIo io;
  RebuildReport report = kbrfidx(folders, io);
  EXPECT_TRUE(report.folderMissing);
  ASSERT_EQ(io.messages.size(), 1u);
  EXPECT_EQ(io.messages[0], "The data folder " + folders.data + " does not exist. Nothing was indexed.");
  EXPECT_FALSE(io.saw("Indexing completed"));
  EXPECT_EQ(io.stuffed, std::vector<std::string>{"ALT+S"});
}
