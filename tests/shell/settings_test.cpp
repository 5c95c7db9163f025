// The settings file: values survive exactly, unknown settings and unreadable lines are carried
// through, and a write replaces the file whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/settings.h"
#include "shell_fixture.h"

namespace {

using shell::Settings;

class SettingsFile : public shelltest::ProgramFolder {};

TEST_F(SettingsFile, EveryValueComesBackAsItWasSaved) {
  struct Case {
    const char* name;
    char type;
    std::string value;
  };
  const std::vector<Case> cases = {
      {"cfcity", 'C', "GRAND RAPIDS        "},  // trailing blanks count
      {"cfi", 'C', "C:\\KBR\\DATA\\"},
      {"cfaddr1", 'C', "12 \"OAK\" ST\\"},
      {"cfaddr2", 'C', std::string("line\nbreak\ttab\r", 15)},
      {"cfcompany", 'C', "CAF\xC9 COUNTY"},  // a 1252 byte
      {"cfbakdrv", 'C', ""},
      {"cfsysdate", 'D', "20240208"},
      {"cfcount", 'N', "12.50"},
      {"cfflag", 'L', "T"},
  };
  Settings s;
  for (const Case& c : cases) s.set(c.name, c.type, c.value);
  s.save("control");
  const Settings::LoadResult r = Settings::load("control");
  ASSERT_TRUE(r.found);
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(r.settings.entries().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const shell::Setting& got = r.settings.entries()[i];
    EXPECT_EQ(got.name, cases[i].name);
    EXPECT_EQ(got.type, cases[i].type) << got.name;
    EXPECT_EQ(got.value, cases[i].value) << got.name;
  }
  // The file is plain ASCII, one setting a line.
  const std::string text = readFile("control");
  for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  EXPECT_NE(text.find("cfcity C \"GRAND RAPIDS        \""), std::string::npos);
}

TEST_F(SettingsFile, UnknownSettingsAndUnreadableLinesAreCarriedThrough) {
  writeFile("control",
            "cfinvloc C \"WAREHOUSE 2\"\n"
            "CFI C \"data/\"\n"
            "this line is no setting\n"
            "cfbroken C \"no closing quote\n"
            "# a comment\n");
  Settings::LoadResult r = Settings::load("control");
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.settings.text("cfi"), "data/");  // names are read without regard to case
  EXPECT_EQ(r.settings.text("CFINVLOC"), "WAREHOUSE 2");
  r.settings.setText("cfi", "/srv/roads/");
  r.settings.save("control");
  const Settings::LoadResult again = Settings::load("control");
  EXPECT_EQ(again.settings.text("cfinvloc"), "WAREHOUSE 2");
  EXPECT_EQ(again.settings.text("cfi"), "/srv/roads/");
  EXPECT_EQ(again.settings.keptLines(),
            (std::vector<std::string>{"this line is no setting", "cfbroken C \"no closing quote"}));
}

TEST_F(SettingsFile, MissingFileIsNotFound) {
  const Settings::LoadResult r = Settings::load("control");
  EXPECT_FALSE(r.found);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_TRUE(r.settings.entries().empty());
}

TEST_F(SettingsFile, WriteIsWholeOrNothing) {
  Settings s;
  s.setText("cfi", "data/");
  s.save("control");
  const auto mode = std::filesystem::status("control").permissions();
  // A second save replaces the file and leaves no temporary file beside it.
  s.setText("cfi", "other/");
  s.save("control");
  EXPECT_EQ(Settings::load("control").settings.text("cfi"), "other/");
  EXPECT_EQ(std::filesystem::status("control").permissions(), mode);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  // A save that cannot replace its target reports it and leaves nothing behind.
  std::filesystem::create_directories("taken/inside");
  EXPECT_THROW(s.save("taken"), std::runtime_error);
  EXPECT_THROW(s.save("nofolder/control"), std::runtime_error);
  files = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  EXPECT_EQ(Settings::load("control").settings.text("cfi"), "other/");
}

}  // namespace
