// The folder settings other than `cfi`: each names its own folder, read as `cfi` is; a blank one
// is the data folder's. The index rebuild reads `cfv`, the clean-up of work tables `cfz`.
#include <gtest/gtest.h>

#include "shell/paths.h"
#include "shell/run_context.h"
#include "shell/settings.h"

namespace {

TEST(FolderSettings, EachNamesItsFolderAndABlankOneIsTheDataFolder) {
  shell::RunContext run;
  run.settings.setText("cfsysdrv", "/srv/kbr/");
  run.settings.setText("cfi", "data/");
  run.settings.setText("cfv", "vdata\\");
  run.settings.setText("cfz", "/tmp/work/");
  run.settings.setText("cft", "   ");
  struct Case {
    const char* name;
    std::string folder;
  };
  for (const Case& c : {Case{"cfi", "/srv/kbr/data/"}, Case{"cfv", "/srv/kbr/vdata/"}, Case{"cfz", "/tmp/work/"},
                        Case{"cft", "/srv/kbr/data/"}, Case{"cfm", "/srv/kbr/data/"}})
    EXPECT_EQ(shell::settingFolder(run.settings, c.name), c.folder) << c.name;
  const data::Folders rebuild = run.foldersFor("cfv");
  EXPECT_EQ(rebuild.data, "/srv/kbr/vdata/");
  EXPECT_EQ(rebuild.program, "/srv/kbr/");
  EXPECT_EQ(rebuild.workTables, "/tmp/work/");
}

}  // namespace
