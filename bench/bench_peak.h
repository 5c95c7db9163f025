// The peak memory of a benchmark's step, read in a process of its own started afresh: a forked
// child would count the pages its parent holds, and the kernel's figure for a child carries its
// image from before the exec, so the step reports its own high-water mark to the parent.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace benchpeak {

// Runs this program again as `--peak-of step`; the step's peak resident memory in MB, -1 when
// it failed.
inline double peakMbOfStep(const char* step) {
  int out[2];
  if (pipe(out) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl("/proc/self/exe", "bench", "--peak-of", step, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char buf[64] = {};
  ssize_t got = read(out[0], buf, sizeof buf - 1);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtod(buf, nullptr) / 1024.0;  // the line gives kB
}

// The first thing main does: when this process was started as a step, runs it with run(step),
// prints its high-water mark and returns the exit code; otherwise -1.
template <class Run>
int runStepIfAsked(int argc, char** argv, Run run) {
  if (argc != 3 || std::string(argv[1]) != "--peak-of") return -1;
  try {
    run(std::string(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  FILE* st = std::fopen("/proc/self/status", "r");
  char line[256];
  while (st && std::fgets(line, sizeof line, st))
    if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("%s", line + 6);
  if (st) std::fclose(st);
  return 0;
}

// The main of a benchmark with such steps: a step when asked for one, else the benchmarks.
template <class Run>
int benchMain(int argc, char** argv, Run run) {
  if (int code = runStepIfAsked(argc, argv, run); code >= 0) return code;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchpeak
