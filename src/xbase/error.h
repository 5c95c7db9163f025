// Errors of the table engine. The engine throws XbaseError; programs and forms catch it at their
// boundary and show what() to the user, so messages are written in plain words.
#pragma once
#include <stdexcept>
#include <string>

namespace xbase {

enum class ErrorCode {
  Io,           // the operating system refused a read, write or rename
  NotFound,     // a file, table, field, tag or alias that does not exist
  Corrupt,      // a file whose bytes do not form a valid table, memo or index
  Locked,       // a lock held by another workstation did not come free in time
  InUse,        // exclusive use refused: the table is open elsewhere
  Conflict,     // a buffered change met another workstation's change to the same record
  Invalid,      // a value or request the engine cannot carry out (value too wide, bad expression)
  Unsupported,  // a field type or feature this format cannot hold
};

class XbaseError : public std::runtime_error {
 public:
  XbaseError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ErrorCode code() const noexcept { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace xbase
