// A print server of a test's own: cupsd on a socket in a scratch folder, with its own settings
// and spool, so tests never touch the machine's queues nor another run's. While it lives, this
// process's print client (and every command it starts) speaks to it alone. Its queues keep the
// file of every job they take, so a test can count the pages that arrived.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace report::testing {

class PrintServer {
 public:
  PrintServer();   // starts cupsd and waits until it answers; ok() says whether it did
  ~PrintServer();  // stops it and gives the client back the machine's server
  PrintServer(const PrintServer&) = delete;
  PrintServer& operator=(const PrintServer&) = delete;

  bool ok() const { return pid_ > 0 && why_.empty(); }
  const std::string& why() const { return why_; }  // what went wrong, with the server's log

  // A queue that takes PDF as it comes and throws the printed result away; the default one
  // when `makeDefault`.
  bool addQueue(const std::string& name, bool makeDefault = true);
  // A CUPS command ("cupsreject", "cupsdisable", "lpadmin", ...) against this server; its
  // output goes to the log; true when it exited with 0.
  bool run(const std::vector<std::string>& command);

  // The files of the jobs taken so far, in job order.
  std::vector<std::filesystem::path> jobFiles() const;
  std::string log() const;  // the server's error log

 private:
  std::string dir_;
  pid_t pid_ = 0;
  std::string why_;
};

}  // namespace report::testing
