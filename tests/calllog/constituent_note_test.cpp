// One Save, one outcome: the log form's Save (a note, the constituent update, the call and the
// constituent committed as one, the note removed) killed after each write, lock, rename or
// deletion it makes. Whatever the kill left, the next Save finishes it: a stored call always
// has its constituent, a call not stored has none, and no note stays behind.
#include "calllog/constituent_note.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "calllog/constituent_update.h"
#include "support/calllog_fixture.h"
#include "xbase/data_session.h"
#include "xbase/file_io.h"

using namespace calllogtest;

namespace {

// A Save of the log form on a new call from `lname`, with the steps in the form's order.
void saveCall(const LogFolder& f, const std::string& logno, const std::string& lname, bool finishFirst = true) {
  xbase::DataSession s;
  for (const char* t : {"zlog", "zname"}) {
    xbase::OpenOptions o;
    o.buffering = xbase::Buffering::Table;
    s.open(f.path(t), t, o);
  }
  xbase::Cursor& zlog = s.cursor("zlog");
  zlog.appendBlank();
  zlog.replace("logno", S(logno));
  zlog.replace("lname", S(lname));
  zlog.replace("phone", S("419-555-" + logno.substr(logno.size() - 4)));
  zlog.replace("zip", S("44067"));
  if (finishFirst) calllog::finishConstituentNotes(f.data());
  auto note = calllog::ConstituentNote::write(f.data(), zlog);
  calllog::updatemail(s);
  s.commit({&s.cursor("zlog"), &s.cursor("zname")});
  note->done();
}

std::vector<std::string> notesIn(const LogFolder& f) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(f.root.path()))
    if (e.path().extension() == ".pending") out.push_back(e.path().filename().string());
  return out;
}

std::vector<std::string> lnames(const LogFolder& f, const char* table) { return th::column(f.path(table), "lname"); }

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

struct NoteFolder : LogFolder {
  NoteFolder() {
    make("zlog", {{{{"logno", S("0000000001")}, {"lname", S("FIRST")}}}});
    make("zname", {{{{"lname", S("KNOWN")}, {"wphone", S("419-555-7777")}}}});
  }
};

}  // namespace

TEST(ConstituentNote, ASaveKilledAnywhereIsFinishedByTheNextSave) {
  long calls = 0;
  {
    NoteFolder f;
    xbase::killAfterFileCalls(0);
    saveCall(f, "0000000042", "ADAMS");
    calls = xbase::fileCallsCounted();
    ASSERT_EQ(lnames(f, "zname"), (std::vector<std::string>{"KNOWN", "ADAMS"}));
  }
  ASSERT_GT(calls, 5);
  for (long k = 1; k <= calls; ++k) {
    const std::string when = "killed after call " + std::to_string(k) + " of " + std::to_string(calls);
    NoteFolder f;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        xbase::killAfterFileCalls(k);
        saveCall(f, "0000000042", "ADAMS");
      } catch (...) {
      }
      ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": the Save was not stopped";

    saveCall(f, "0000000043", "BAKER");  // the next Save, of another call
    const auto log = lnames(f, "zlog");
    const auto names = lnames(f, "zname");
    EXPECT_TRUE(has(log, "BAKER") && has(names, "BAKER")) << when;
    EXPECT_EQ(has(log, "ADAMS"), has(names, "ADAMS")) << when;
    EXPECT_EQ(names.size(), has(names, "ADAMS") ? 3u : 2u) << when;  // nobody added twice
    EXPECT_EQ(notesIn(f), std::vector<std::string>{}) << when;
  }
}

// A note is its writer's while it runs: nobody finishes a Save still under way. A note whose
// call was never stored goes without a write.
TEST(ConstituentNote, ANoteIsFinishedOnlyOnceItsWriterIsGone) {
  NoteFolder f;
  xbase::OpenOptions o;
  o.buffering = xbase::Buffering::Table;
  auto zlog = xbase::Cursor::open(f.path("zlog"), "zlog", o);
  zlog->appendBlank();
  zlog->replace("logno", S("0000000050"));
  zlog->replace("lname", S("CLARK"));
  zlog->replace("zip", S("44067"));
  auto note = calllog::ConstituentNote::write(f.data(), *zlog);
  zlog->commit();  // the call is down, its constituent not yet
  EXPECT_EQ(calllog::finishConstituentNotes(f.data()), 0u);
  EXPECT_EQ(notesIn(f).size(), 1u);
  note.reset();  // its Save stopped: the note stays, free
  EXPECT_EQ(calllog::finishConstituentNotes(f.data()), 1u);
  EXPECT_EQ(lnames(f, "zname"), (std::vector<std::string>{"KNOWN", "CLARK"}));
  EXPECT_TRUE(notesIn(f).empty());

  zlog->appendBlank();
  zlog->replace("logno", S("0000000051"));
  zlog->replace("lname", S("DAVIS"));
  zlog->replace("zip", S("44067"));
  calllog::ConstituentNote::write(f.data(), *zlog).reset();  // and its Save never stored the call
  zlog->revert();
  EXPECT_EQ(calllog::finishConstituentNotes(f.data()), 0u);
  EXPECT_EQ(lnames(f, "zname"), (std::vector<std::string>{"KNOWN", "CLARK"}));
  EXPECT_TRUE(notesIn(f).empty());
}
