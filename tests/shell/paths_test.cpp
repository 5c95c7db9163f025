// Where tables and markers are found, and the Data Location rule.
#include <gtest/gtest.h>

#include "shell/paths.h"
#include "shell/settings.h"

namespace {

TEST(Paths, TablesLieAtProgramPrefixPlusDataFolder) {
  struct Case {
    const char* cfsysdrv;
    const char* cfi;
    const char* table;
  };
  const std::vector<Case> cases = {
      {"", "data/", "data/zlog.dbf"},
      {"", "data\\", "data/zlog.dbf"},        // a backslash is read as "/"
      {"", "DATA\\ROADS\\", "DATA/ROADS/zlog.dbf"},  // letter case as stored
      {"", "/srv/roads", "/srv/roads/zlog.dbf"},
      {"/opt/kbr/", "data/", "/opt/kbr/data/zlog.dbf"},
      {"/opt/kbr\\   ", "data/   ", "/opt/kbr/data/zlog.dbf"},  // trailing blanks do not count
      {"/opt/kbr/", "/srv/roads/", "/srv/roads/zlog.dbf"},  // an absolute data folder names itself
      {"", "", "zlog.dbf"},                   // blank: the current folder
      {"   ", "  ", "zlog.dbf"},
  };
  for (const Case& c : cases) {
    shell::Settings s;
    s.setText("cfsysdrv", c.cfsysdrv);
    s.setText("cfi", c.cfi);
    EXPECT_EQ(shell::tablePath(s, "zlog.dbf"), c.table) << c.cfsysdrv << " + " << c.cfi;
  }
  shell::Settings none;
  EXPECT_EQ(shell::tablePath(none, "znumber.dbf"), "znumber.dbf");
  EXPECT_EQ(shell::markerPath("", "maxk"), "maxk.mrk");
  EXPECT_EQ(shell::markerPath("C:\\KBR\\", "capslock"), "C:/KBR/capslock.mrk");
}

TEST(Paths, DataLocationEndsInOneSeparatorAndIsNeverCut) {
  struct Case {
    std::string typed;
    bool ok;
    std::string stored;
  };
  const std::string fits44(44, 'a');
  const std::vector<Case> cases = {
      {"/srv/roads", true, "/srv/roads/"},
      {"/srv/roads/", true, "/srv/roads/"},
      {"/srv/roads//", true, "/srv/roads/"},
      {"C:\\KBR\\Data\\", true, "C:\\KBR\\Data\\"},  // kept as typed, letter case too
      {"Data   ", true, "Data/"},
      {"", true, ""},  // blank: the program folder
      {"     ", true, ""},
      {fits44, true, fits44 + "/"},           // 45 with the separator
      {fits44 + "/", true, fits44 + "/"},
      {fits44 + "b", false, ""},              // 46 with the separator: refused, not cut
      {std::string(60, 'x') + "/", false, ""},
  };
  for (const Case& c : cases) {
    const shell::FolderEntry e = shell::dataLocationEntry(c.typed);
    EXPECT_EQ(e.ok, c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(e.stored, c.stored) << c.typed;
    }
  }
}

}  // namespace
