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
  size_t width;         // of the target
};
constexpr CounterUse kLogNumber{"logno", "Last Log Number", "logno", 10};
constexpr CounterUse kWorkOrder{"lstwonum", "Last Work Order Number", "wonumber", 16};

TakenNumber take(const CounterUse& use, const std::string& dataFolder, app_core::UserIo& io) {
  const auto& def = data::table("znumber");
  std::string path = xbase::findFileNoCase(dataFolder, def.fileName());
  if (path.empty()) {
    io.showAndWait("Counter File " + def.fileName() + " not found");
    return {NumberOutcome::Told, {}};
  }
  try {
    data::CounterNumber n = data::advanceTextCounter(path, use.field, use.width);
    switch (n.outcome) {
      case data::CounterOutcome::Given:
        return {NumberOutcome::Given, n.value};
      case data::CounterOutcome::NoRoom:
        io.showAndWait("The " + std::string(use.caption) + " " + xbase::rtrim(n.counter) +
                       " has no room for a next number in " + std::to_string(use.width) +
                       " characters - Check System Variables");
        return {NumberOutcome::Told, {}};
      case data::CounterOutcome::NoNumber:
        return {NumberOutcome::NoNumber, {}};
    }
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
    return {e.code() == xbase::ErrorCode::Locked ? NumberOutcome::Locked : NumberOutcome::Told, {}};
  }
  return {};
}

std::optional<std::string> next(const CounterUse& use, const std::string& dataFolder, app_core::UserIo& io) {
  TakenNumber n = take(use, dataFolder, io);
  if (n.outcome != NumberOutcome::Given) return std::nullopt;
  return n.value;
}

bool assign(const CounterUse& use, xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  auto n = next(use, dataFolder, io);
  if (!n) return false;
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
bool lognoass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  return assign(kLogNumber, zlog, dataFolder, io);
}
bool wonumass(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  return assign(kWorkOrder, zlog, dataFolder, io);
}

}  // namespace calllog
