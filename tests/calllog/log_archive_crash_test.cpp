// An archive and a retrieval killed (SIGKILL) after each write, lock, rename or deletion they
// make, through the file layer's crash seam, then run again: every call ends where an
// uninterrupted run puts it, whole and once, and the scan finds no log number twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "calllog/log_archive.h"
#include "support/calllog_fixture.h"
#include "data/log_number_check.h"
#include "xbase/file_io.h"

using namespace calllogtest;
using xbase::Date;

namespace {

const Date kMarch1 = Date::fromYmd(2024, 3, 1);

th::RowSpec call(int n, Date dated, bool deleted = false) {
  const std::string logno = std::to_string(n);
  return {{{"logno", S(logno)},
           {"dated", xbase::Value::ofDate(dated)},
           {"wonumber", S("WO-" + logno)},
           {"notes", S(n % 2 ? std::string(40 + n * 30, char('a' + n)) : "")}},
          deleted};
}

// Each table's calls as "logno|work order|memo", sorted: the same call twice shows twice.
struct Placement {
  std::vector<std::string> log, hist;
  bool operator==(const Placement&) const = default;
};

std::vector<std::string> callsOf(const std::string& path) {
  std::vector<std::string> out;
  auto c = th::openRead(path);
  for (c->first(); !c->eof(); c->skip(1))
    out.push_back(xbase::rtrim(c->text("logno").bytes) + "|" + xbase::rtrim(c->text("wonumber").bytes) + "|" + c->memo("notes").bytes);
  std::sort(out.begin(), out.end());
  return out;
}

Placement placementOf(const LogFolder& f) { return {callsOf(f.path("zlog")), callsOf(f.path("zloghist"))}; }

void copyFolder(const LogFolder& from, const LogFolder& to) {
  for (const auto& e : std::filesystem::directory_iterator(from.root.path()))
    std::filesystem::copy_file(e.path(), to.root.file(e.path().filename().string()),
                               std::filesystem::copy_options::overwrite_existing);
}

using Run = std::function<bool(calllog::LogArchive&, app_core::UserIo&)>;

bool runOnce(LogFolder& f, const Run& run) {
  auto a = calllog::LogArchive::open(f.data(), f.io);
  return a && run(*a, f.io);
}

// The run over a copy of `templ` killed after its k-th counted file call for every k, each then
// run again to its end.
void killAfterEachCallThenRunAgain(LogFolder& templ, const Run& run, const char* what) {
  long calls = 0;
  Placement after;
  {
    LogFolder f;
    copyFolder(templ, f);
    auto a = calllog::LogArchive::open(f.data(), f.io);
    ASSERT_TRUE(a);
    xbase::killAfterFileCalls(0);
    ASSERT_TRUE(run(*a, f.io));
    calls = xbase::fileCallsCounted();
    a.reset();
    after = placementOf(f);
  }
  ASSERT_NE(after, placementOf(templ)) << what << ": the run moves nothing";
  ASSERT_GT(calls, 5) << what;

  for (long k = 1; k <= calls; ++k) {
    const std::string when = std::string(what) + " killed after call " + std::to_string(k) + " of " +
                             std::to_string(calls);
    LogFolder f;
    copyFolder(templ, f);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        auto a = calllog::LogArchive::open(f.data(), f.io);
        xbase::killAfterFileCalls(k);
        if (a) run(*a, f.io);
      } catch (...) {
      }
      ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": the run was not stopped";
    ASSERT_TRUE(runOnce(f, run)) << when << ": the second run failed: "
                                 << (f.io.waited.empty() ? "" : f.io.waited.back());
    EXPECT_EQ(placementOf(f), after) << when;
    EXPECT_EQ(data::repeatedLogNumberLines(f.data()), std::vector<std::string>{}) << when;
  }
}

struct CrashFolder : LogFolder {
  CrashFolder() {
    // 1-6 completed by March 1 (5 marked deleted earlier), 7-8 later, 9 open; 10-11 archived.
    make("zlog", {call(1, kMarch1), call(2, Date::fromYmd(2023, 5, 2)), call(3, Date::fromYmd(2024, 1, 9)),
                  call(4, kMarch1), call(5, kMarch1, true), call(6, Date::fromYmd(1999, 6, 1)),
                  call(7, Date::fromYmd(2024, 3, 10)), call(8, Date::fromYmd(2024, 4, 1)), call(9, {})});
    make("zloghist", {call(10, Date::fromYmd(2022, 1, 1)), call(11, Date::fromYmd(2024, 2, 1))});
  }
};

}  // namespace

TEST(LogArchiveCrash, AnArchiveKilledAnywhereIsFinishedByTheNextOne) {
  CrashFolder templ;
  killAfterEachCallThenRunAgain(
      templ, [](calllog::LogArchive& a, app_core::UserIo& io) { return a.archive(kMarch1, io); }, "archive");
}

TEST(LogArchiveCrash, ARetrievalKilledAnywhereIsFinishedByTheNextOne) {
  CrashFolder templ;
  ASSERT_TRUE(runOnce(templ, [](calllog::LogArchive& a, app_core::UserIo& io) { return a.archive(kMarch1, io); }));
  killAfterEachCallThenRunAgain(
      templ, [](calllog::LogArchive& a, app_core::UserIo& io) { return a.retrieve(Date::fromYmd(2024, 1, 1), io); },
      "retrieval");
}
