// The error log file: tab-separated lines, newlines inside a message written as "\n".
#include "shell/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "shell/atomic_file.h"
#include "shell/paths.h"

namespace shell {
namespace {

// Keeps the error log as one line per entry and reads it back for display and export. `record`
// flattens both texts so that tabs and newlines are left to the file format, and `entries` relies
// on that when it splits a line at its first two tabs. The log object in use sits in one static
// pointer that `setErrorLogFolder` replaces.
std::string flat(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += ' ';
    else if (c != '\r') out += c;
  }
  return out;
}

std::string now() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Until a folder is set, the bare file name puts the log in the current folder.
std::unique_ptr<ErrorLog>& runLog() {
  static std::unique_ptr<ErrorLog> log = std::make_unique<ErrorLog>(kErrorLogFile);
  return log;
}

}  // namespace

bool ErrorLog::record(std::string_view where, std::string_view message) const {
  const std::string line = now() + "\t" + flat(where) + "\t" + flat(message) + "\n";
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The line goes out in a single write on an O_APPEND descriptor, so it lands at the file's
  // current end; a short write counts as failure.
  const bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  ::close(fd);
  return ok;
}

std::vector<ErrorEntry> ErrorLog::entries() const {
  std::vector<ErrorEntry> out;
  std::ifstream in(path_);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    ErrorEntry e;
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    // True with no tab or just one: the whole line is then kept as the message. In
    // "T\tzlog\tfailed" the tabs are at 1 and 6, so `where` is the 4 characters from 2.
    if (b == std::string::npos) {
      e.message = line;
    } else {
      e.when = line.substr(0, a);
      e.where = line.substr(a + 1, b - a - 1);
      e.message = line.substr(b + 1);
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::string ErrorLog::text() const {
  std::string out;
  for (const ErrorEntry& e : entries()) out += e.when + "  " + e.where + ": " + e.message + "\n";
  return out;
}

void ErrorLog::exportTo(const std::string& target) const { replaceFile(target, text()); }

void ErrorLog::purge() const {
  // A log that does not exist is already empty.
  if (::truncate(path_.c_str(), 0) != 0 && errno != ENOENT)
    throw std::runtime_error("Cannot purge " + path_ + ": " + std::strerror(errno));
}

ErrorLog& errorLog() { return *runLog(); }

void setErrorLogFolder(const std::string& folder) {
  // Destroys the previous log object, so a reference obtained earlier from `errorLog` must not be
  // used after this.
  runLog() = std::make_unique<ErrorLog>(inFolder(folder, kErrorLogFile));
}

}  // namespace shell
