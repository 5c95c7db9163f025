// The program's error log: one line per error the program caught and reported (when, where,
// what), appended to a file in the program folder. Tools > "Error Logs" displays, exports and
// purges it. Standard library only, so every layer may record into it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr const char* kErrorLogFile = "errors.log";

struct ErrorEntry {
  std::string when;   // "2024-02-08 14:03:11"
  std::string where;  // the bar or function that failed
  std::string message;
};

class ErrorLog {
 public:
  explicit ErrorLog(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // Appends one entry; a log that cannot be written is not an error of its own (false).
  bool record(std::string_view where, std::string_view message) const;
  std::vector<ErrorEntry> entries() const;
  // The entries as text for the display and the export, newest last.
  std::string text() const;
  // Writes the entries to `target` (throws std::runtime_error).
  void exportTo(const std::string& target) const;
  // Empties the log (throws std::runtime_error).
  void purge() const;

 private:
  std::string path_;
};

// The run's log, in the program folder; set by the start-up.
ErrorLog& errorLog();
void setErrorLogFolder(const std::string& folderPrefix);

}  // namespace shell
