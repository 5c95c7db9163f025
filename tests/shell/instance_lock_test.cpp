// The single-instance lock: its file name, and a lock that goes with its holder.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/instance_lock.h"
#include "shell_fixture.h"

namespace {

using shell::InstanceLock;

TEST(LockFileName, EscapesReversiblyAndKeepsIdentitiesApart) {
  struct Case {
    std::string identity;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"ws-12", "ws-12"},
      {"road.office", "road_2Eoffice"},
      {"mary_adams", "mary_5Fadams"},  // "_" itself is escaped
      {"DOMAIN\\mary", "DOMAIN_5Cmary"},
      {"a/b c", "a_2Fb_20c"},
      {"caf\xC3\xA9", "caf_C3_A9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::escapeIdentity(c.identity), c.escaped);
    EXPECT_EQ(shell::unescapeIdentity(c.escaped), c.identity);
  }
  EXPECT_EQ(shell::lockFileName("LOG", "ws1", "mary"), "LOGws1__mary.dbf");
  // Splitting one text differently between machine and user gives another name.
  EXPECT_NE(shell::lockFileName("LOG", "ab", "c"), shell::lockFileName("LOG", "a", "bc"));
  EXPECT_NE(shell::lockFileName("LOG", "a_", "b"), shell::lockFileName("LOG", "a", "_b"));
  const std::string name = shell::lockFileName("LOG", "host.example/x", "..");
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_EQ(name.find(".."), std::string::npos);
}

class InstanceLockFile : public shelltest::ProgramFolder {};

TEST_F(InstanceLockFile, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  const std::string name = shell::lockFileName("LOG", "ws1", "mary");
  {
    InstanceLock first = InstanceLock::acquire("", name);
    ASSERT_EQ(first.state(), InstanceLock::State::Held);
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(InstanceLock::acquire("", name).state(), InstanceLock::State::HeldElsewhere);
    // Another user of the same machine runs at the same time.
    EXPECT_EQ(InstanceLock::acquire("", shell::lockFileName("LOG", "ws1", "tom")).state(), InstanceLock::State::Held);
  }
  // The file stays behind; it does not block.
  ASSERT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(InstanceLock::acquire("", name).state(), InstanceLock::State::Held);
  // No folder to make it in: the run goes on without a lock.
  const InstanceLock none = InstanceLock::acquire("missing/folder/", name);
  EXPECT_EQ(none.state(), InstanceLock::State::Unavailable);
  EXPECT_FALSE(none.problem().empty());
}

}  // namespace
