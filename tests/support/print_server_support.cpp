// The tests' own print server (see print_server_support.h).
#include "support/print_server_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace report::testing {
namespace {

// Quotes a word for the shell. A single quote cannot stand inside single quotes, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The account the server runs its helpers under: never root, so a root run uses the print account.
std::pair<std::string, std::string> helperAccount() {
  if (geteuid() == 0) return {"lp", "lp"};
  const passwd* pw = getpwuid(geteuid());
  const group* gr = getgrgid(getegid());
  return {pw ? pw->pw_name : "nobody", gr ? gr->gr_name : "nogroup"};
}

}  // namespace

// Failures are not thrown: each sets `why_` and returns, which makes ok() false. After a timeout
// `pid_` stays set, so the destructor still stops the server.
PrintServer::PrintServer() {
  char pattern[] = "/tmp/cwcups.XXXXXX";  // short: a socket's path has a small limit
  // mkdtemp fills in the X's in place. On failure `dir_` stays empty, which tells the destructor
  // there is nothing to remove.
  if (!mkdtemp(pattern)) {
    why_ = "no scratch folder for the print server";
    return;
  }
  dir_ = pattern;
  for (const char* sub : {"/spool", "/cache", "/state", "/tmp", "/log"}) std::filesystem::create_directories(dir_ + sub);
  // mkdtemp gives the folder to its owner alone. The helpers may run under another account, so
  // others get the right to pass through it, though not to list it.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_exec);
  const auto [user, group] = helperAccount();
  std::ofstream(dir_ + "/cupsd.conf") << "Listen " << dir_ << "/cups.sock\n"
                                      << "LogLevel info\n"
                                         "Browsing No\n"
                                         "BrowseLocalProtocols none\n"
                                         "DefaultAuthType None\n"
                                         "WebInterface No\n"
                                         "PreserveJobFiles Yes\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                         "  </Limit>\n</Policy>\n";
  // FileDevice is what lets addQueue use a file: address as its printer.
  std::ofstream(dir_ + "/cups-files.conf") << "ServerRoot " << dir_ << "\nRequestRoot " << dir_ << "/spool\nCacheDir "
                                           << dir_ << "/cache\nStateDir " << dir_ << "/state\nTempDir " << dir_
                                           << "/tmp\nErrorLog " << dir_ << "/log/error_log\nAccessLog " << dir_
                                           << "/log/access_log\nPageLog " << dir_ << "/log/page_log\n"
                                           << "FileDevice Yes\nUser " << user << "\nGroup " << group
                                           << "\nSystemGroup root\n";
  const std::string socket = dir_ + "/cups.sock";
  pid_ = fork();
  if (pid_ == 0) {
    // Set in the child because a fork does not inherit it; it stays in force across the exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that dies takes its server with it
    const std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf";
    // With -f cupsd stays in the foreground, so `pid_` remains the server's own process, the one
    // to wait for and signal.
    execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec fails. _exit skips the exit handlers and buffered output copied
    // from the test process.
    _exit(127);
  }
  if (pid_ < 0) {
    why_ = "cupsd could not be started";
    return;
  }
  // The variable reaches the commands started from here, such as lpstat and lpadmin; the call
  // below redirects the CUPS library within this process.
  setenv("CUPS_SERVER", socket.c_str(), 1);
  cupsSetServer(socket.c_str());  // the client may have asked the machine's server already
  // 200 tries with 50 ms between them give the server about ten seconds, plus the time lpstat
  // takes.
  for (int tries = 0; tries < 200; ++tries) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child has been reaped and its number may be reused, so it is cleared to keep the
      // destructor from signalling a stranger.
      pid_ = 0;
      why_ = "cupsd stopped at once (is the package cups-daemon installed?)\n" + log();
      return;
    }
    if (std::filesystem::exists(socket) && std::system("lpstat -r >/dev/null 2>&1") == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  why_ = "cupsd does not answer on " + socket + "\n" + log();
}

PrintServer::~PrintServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Allows about five seconds (100 times 50 ms) for an orderly stop before the kill below.
    for (int tries = 0; tries < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // If the loop has already reaped the child, this call gives -1 and not 0, so no signal is sent
    // to a number no longer ours.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
  std::error_code ec;
  // The overload with `ec` reports a failed removal there; an exception leaving a destructor would
  // end the test program.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool PrintServer::run(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& part : command) line += quoted(part) + " ";
  return std::system((line + ">>" + quoted(dir_ + "/log/commands") + " 2>&1").c_str()) == 0;
}

bool PrintServer::addQueue(const std::string& name, bool makeDefault) {
  // A raw queue passes the job's PDF on untouched; the printed result goes nowhere.
  if (!run({"lpadmin", "-p", name, "-E", "-v", "file:///dev/null", "-m", "raw"})) return false;
  return !makeDefault || run({"lpadmin", "-d", name});
}

std::vector<std::filesystem::path> PrintServer::jobFiles() const {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  // The spool also holds control files, whose names begin with c: d00001-001 is taken, c00001 is
  // not. A spool that cannot be read gives an empty list.
  for (const auto& e : std::filesystem::directory_iterator(dir_ + "/spool", ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > 1 && n[0] == 'd' && n.ends_with("-001")) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());  // d00001-001, d00002-001, ...: job order
  return out;
}

std::string PrintServer::log() const {
  std::string all;
  // The output of the commands given to run() follows the server's own log. A file that does not
  // exist adds nothing.
  for (const char* f : {"/log/error_log", "/log/commands"}) {
    std::ifstream in(dir_ + f);
    all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

}  // namespace report::testing
