// Counters in one-record tables (log and work-order numbers, road record numbers): read,
// advanced and written while the record lock is held, so two workstations never get one number.
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/table_files.h"

namespace xbase {

CounterStep advanceCounter(const std::string& dbfPath, std::string_view field,
                           const std::function<std::optional<Value>(const Value&)>& next,
                           std::chrono::milliseconds wait) {
  OpenOptions o;
  o.lockWait = wait;
  auto c = Cursor::open(dbfPath, {}, o);
  std::string name = lowerAscii(stemOf(fileNameOf(dbfPath)));
  if (!c->gotoRecord(1)) throw XbaseError(ErrorCode::NotFound, "The counter table " + name + " holds no record");
  if (!c->lockRecord())
    throw XbaseError(ErrorCode::Locked, "The counter " + lowerAscii(std::string(field)) + " of " + name +
                                            " is locked by another workstation");
  CounterStep step;
  try {
    step.read = c->get(field);  // as it is under the lock
    step.written = next(step.read);
    if (step.written) c->replace(field, *step.written);
  } catch (...) {
    c->unlockAll();
    throw;
  }
  c->unlockAll();
  return step;
}

}  // namespace xbase
