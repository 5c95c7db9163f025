/*
 * Takes the next number from a counter in `znumber` and, where asked, writes it into the current
 * log record. Two constant descriptions tell the log-number counter from the work-order counter,
 * and the public functions merely choose one of them. The work runs through layers: the innermost
 * turns each result or engine error into an outcome with a text, the next shows that text to the
 * clerk, and the outer ones reduce it to an optional value or a written field. Wording and error
 * handling therefore have one place for both counters.
 */
#include "calllog/log_numbering.h"

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "data/text_counter.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

struct CounterUse {
  const char* field;    // in `znumber`
  const char* caption;  // as the System Variables form names it
  const char* target;   // in `zlog`
  // Serves both as the room the new number must fit and as the length to which assign pads it, so
  // it has to match the field in `zlog`.
  size_t width;         // of the target
};
constexpr CounterUse kLogNumber{"logno", "Last Log Number", "logno", 10};
constexpr CounterUse kWorkOrder{"lstwonum", "Last Work Order Number", "wonumber", 16};

// Takes the next number and says what stood in the way when there is none; tells nobody.
TakenNumber take(const CounterUse& use, const std::string& dataFolder) {
  const auto& def = data::table("znumber");
  std::string path = xbase::findFileNoCase(dataFolder, def.fileName());
  if (path.empty()) return {NumberOutcome::Told, {}, "Counter File " + def.fileName() + " not found"};
  try {
    data::CounterNumber n = data::advanceTextCounter(path, use.field, use.width);
    switch (n.outcome) {
      case data::CounterOutcome::Given:
        return {NumberOutcome::Given, n.value, {}};
      case data::CounterOutcome::NoRoom:
        return {NumberOutcome::Told, {},
                "The " + std::string(use.caption) + " " + xbase::rtrim(n.counter) + " in " + def.fileName() +
                    " has no room for a next number in " + std::to_string(use.width) +
                    " characters - Check System Variables"};
      case data::CounterOutcome::NoNumber:
        return {NumberOutcome::NoNumber, {},
                "The " + std::string(use.caption) + " in " + def.fileName() +
                    " gives no next number - Check System Variables"};
    }
  } catch (const xbase::XbaseError& e) {
    // A locked counter is kept apart from other engine errors so that a caller can stop instead of
    // trying again for the next record. Both carry the engine's text.
    return {e.code() == xbase::ErrorCode::Locked ? NumberOutcome::Locked : NumberOutcome::Told, {},
            app_core::engineErrorText(e)};
  }
  // Reached only for an outcome that the switch does not name; the default result is NoNumber with
  // empty texts.
  return {};
}

// The same, telling the clerk why when there is reason to (a blank or zero counter gives
// nothing silently).
TakenNumber take(const CounterUse& use, const std::string& dataFolder, app_core::UserIo& io) {
  TakenNumber n = take(use, dataFolder);
  // NoNumber stays silent here although `why` is filled in, so a caller that receives the result
  // can still show the reason.
  if (n.outcome == NumberOutcome::Told || n.outcome == NumberOutcome::Locked) io.showAndWait(n.why);
  return n;
}

// All three refusals become an empty optional; a caller that must tell a locked counter from a
// blank one needs takeLogNumber instead.
std::optional<std::string> next(const CounterUse& use, const std::string& dataFolder, app_core::UserIo& io) {
  TakenNumber n = take(use, dataFolder, io);
  if (n.outcome != NumberOutcome::Given) return std::nullopt;
  return n.value;
}

bool assign(const CounterUse& use, xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  auto n = next(use, dataFolder, io);
  if (!n) return false;
  // Pads with blanks to the full field: a four-character number gets six blanks in `logno` and
  // twelve in `wonumber`. The record is touched only after a number was given.
  zlog.replace(use.target, xbase::Value::character(xbase::padRight(*n, use.width)));
  return true;
}

}  // namespace

std::optional<std::string> nextLogNumber(const std::string& dataFolder, app_core::UserIo& io) {
  return next(kLogNumber, dataFolder, io);
}
std::optional<std::string> nextWorkOrderNumber(const std::string& dataFolder, app_core::UserIo& io) {
  return next(kWorkOrder, dataFolder, io);
}
TakenNumber takeLogNumber(const std::string& dataFolder, app_core::UserIo& io) {
  return take(kLogNumber, dataFolder, io);
}
TakenNumber takeLogNumber(const std::string& dataFolder) { return take(kLogNumber, dataFolder); }
bool lognoass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  return assign(kLogNumber, zlog, dataFolder, io);
}
bool wonumass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  return assign(kWorkOrder, zlog, dataFolder, io);
}

}  // namespace calllog
