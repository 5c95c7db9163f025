// The start-up password: only a hash on disk, forgiving of case and blanks, never matched
// without a hash; the command that writes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>

#include "shell/password.h"
#include "shell_fixture.h"

namespace {

// The tests hash a password, store it in the file pword, read it back and match typed entries
// against it, first by direct calls and then by running the program itself. A fresh folder is
// current for each test, so the relative name pword starts absent. The child process is started in
// that same folder and therefore writes the file the test reads.
class PasswordFile : public shelltest::ProgramFolder {};

TEST_F(PasswordFile, HashMatchesTrimmedCaseFoldedEntriesOnly) {
  // The returned text is empty on success and not empty on a refusal.
  ASSERT_TRUE(shell::writePasswordFile("pword", " Road2024 ").isEmpty());
  const std::string stored = shell::readPasswordFile("pword");
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
  // The search leaves out the first letter, so it would catch both "Road2024" and the folded
  // "road2024".
  EXPECT_EQ(stored.find("oad2024"), std::string::npos);  // not in the clear
  struct stat st {};
  ASSERT_EQ(::stat("pword", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  struct Case {
    const char* entry;
    bool matches;
  };
  // Only blanks at the ends are dropped: "  ROAD2024  " matches, while the inner blank of "Road
  // 2024" makes it another password.
  for (const Case& c : {Case{"Road2024", true}, Case{"road2024", true}, Case{"  ROAD2024  ", true},
                        Case{"Road202", false}, Case{"Road20244", false}, Case{"", false}, Case{"Road 2024", false}})
    EXPECT_EQ(shell::passwordMatches(stored, c.entry), c.matches) << c.entry;
}

TEST_F(PasswordFile, WithoutAHashNothingMatches) {
  const std::string plainHash = shell::hashPassword("secret");
  // The last stored text is a real hash short of its final 4 characters, so a hash cut off on disk
  // must not match either.
  for (const std::string& stored :
       {std::string("secret"), std::string("secret\n"), std::string(""), std::string("$argon2i$v=19$m=4096,t=3,p=1$x$y"),
        plainHash.substr(0, plainHash.size() - 4)}) {
    EXPECT_FALSE(shell::passwordMatches(stored, "secret")) << stored;
    EXPECT_FALSE(shell::passwordMatches(stored, "")) << stored;
  }
  EXPECT_TRUE(shell::passwordMatches(plainHash + "\r\n", "SECRET"));
  // A blank configured password accepts a blank entry.
  EXPECT_TRUE(shell::passwordMatches(shell::hashPassword(""), "   "));
}

TEST_F(PasswordFile, OverLongPasswordIsRefusedAndNothingIsWritten) {
  // The limit lies between these two entries: 11 characters are refused, 10 are accepted.
  EXPECT_FALSE(shell::writePasswordFile("pword", "12345678901").isEmpty());
  EXPECT_FALSE(std::filesystem::exists("pword"));
  EXPECT_TRUE(shell::writePasswordFile("pword", "1234567890").isEmpty());
}

TEST_F(PasswordFile, CommandWritesTheFileFromStandardInput) {
  const QString program = QString(CALLWARD_BINARY_DIR) + "/callward";
  struct Case {
    QByteArray input;
    int exitCode;
    bool written;
  };
  // The accepted case must stay last, because the match after the loop reads the file it leaves
  // behind.
  for (const Case& c : {Case{"abcdefghijk\n", 2, false}, Case{"Plow Day\n", 0, true}}) {
    std::filesystem::remove("pword");
    QProcess p;
    p.setWorkingDirectory(QDir::currentPath());
    p.start(program, {"--set-password"});
    ASSERT_TRUE(p.waitForStarted(10000));
    p.write(c.input);
    // Closing the channel gives the child its end of input.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
    EXPECT_EQ(std::filesystem::exists("pword"), c.written);
  }
  EXPECT_TRUE(shell::passwordMatches(shell::readPasswordFile("pword"), "plow day"));
}

}  // namespace
