/*
 * Forks the children one by one, has them write fixed-width records into a shared pipe, and
 * collects the records in arrival order before reaping the processes.
 */
#include "support/child_processes.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::vector<std::string> resultsFromChildren(int processes, int each, std::size_t width,
                                             const std::function<bool(std::string&)>& next,
                                             bool* allExitedCleanly, const std::function<void()>& setUp) {
  std::vector<std::string> got;
  *allExitedCleanly = false;
  int fds[2];
  if (::pipe(fds) != 0) return got;
  std::vector<pid_t> pids;
  for (int p = 0; p < processes; ++p) {
    pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(fds[0]);
      if (setUp) setUp();
      int status = 0;
      std::string result;
      for (int i = 0; i < each && status == 0; ++i)
        if (!next(result) || result.size() != width ||
            ::write(fds[1], result.data(), width) != static_cast<ssize_t>(width))
          status = 2;
      ::_exit(status);
    }
    pids.push_back(pid);
  }
  ::close(fds[1]);
  // The parent has just closed its own write end, since read reports end of file only when no
  // process holds one. Draining before waitpid keeps a child from blocking forever on a full pipe.
  std::string buf(width, '\0');
  while (::read(fds[0], buf.data(), width) == static_cast<ssize_t>(width)) got.push_back(buf);
  ::close(fds[0]);
  // Fewer pids than asked for means a fork failed, so the run is not clean.
  bool clean = static_cast<int>(pids.size()) == processes;
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    clean = clean && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  *allExitedCleanly = clean;
  return got;
}

}  // namespace testsupport
