// `lognoass` and `wonumass`: the next log number and the next work-order number from the counters
// of `znumber`, written into the caller's current log record. Each opens `znumber` for itself, so
// the caller's cursors keep their place; committing the log record is the caller's business.
#pragma once
#include <optional>
#include <string>

#include "app_core/user_io.h"

namespace xbase {
class Cursor;
}

namespace calllog {

// The next number of a `znumber` counter ("logno" or "lstwonum") that fits `room` characters.
// A blank or zero counter gives nothing silently; a counter with no room left, a locked counter or
// a missing table gives nothing and tells the clerk.
std::optional<std::string> nextLogNumber(const std::string& dataFolder, app_core::UserIo& io);

// The same with what it came to, for a caller that must stop when another workstation holds the
// counter (the clerk has been told then, as for every refusal).
enum class NumberOutcome { Given, NoNumber, Told, Locked };
struct TakenNumber {
  NumberOutcome outcome = NumberOutcome::NoNumber;
  std::string value;  // the number, when given
  std::string why;    // otherwise what stood in the way, naming the counter table
};
TakenNumber takeLogNumber(const std::string& dataFolder, app_core::UserIo& io);
// The same without telling anybody, for a caller that words the refusal itself.
TakenNumber takeLogNumber(const std::string& dataFolder);
std::optional<std::string> nextWorkOrderNumber(const std::string& dataFolder, app_core::UserIo& io);

// Write the next number into `logno` / `wonumber` of the current record of `zlog`; false when the
// counter gave none (the field then keeps what it holds).
bool lognoass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io);
bool wonumass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io);

}  // namespace calllog
