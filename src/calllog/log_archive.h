// `arczlog` and `retzlog`'s program: moves completed calls from the log `zlog` into the archive
// `zloghist` and back. Both tables are held exclusively for as long as the form is open, so no
// other workstation sees a call in both tables or in neither. A move stopped midway is finished
// by running it again: a call the target already holds whole is not copied a second time.
#pragma once
#include <memory>
#include <string>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
class Predicate;
}

namespace calllog {

class LogArchive {
 public:
  // Opens both tables exclusively. Null, after telling the clerk which table could not be had and
  // why, when either is missing or open anywhere else.
  static std::unique_ptr<LogArchive> open(const std::string& dataFolder, app_core::UserIo& io);
  ~LogArchive();

  // Continue in `arczlog`: every call whose completion date is not empty and on or before `d`
  // moves to the archive, then the log is packed (an empty `d` moves nothing but still packs).
  bool archive(xbase::Date d, app_core::UserIo& io);
  // Continue in `retzlog`: every archived call completed on or after `d` (every one for an empty
  // `d`) moves back to the end of the log, then the archive is packed.
  bool retrieve(xbase::Date d, app_core::UserIo& io);

 private:
  LogArchive(std::unique_ptr<xbase::Cursor> zlog, std::unique_ptr<xbase::Cursor> zloghist);
  struct MovePlan;
  static MovePlan plan(xbase::Cursor& from, xbase::Cursor& to);
  bool move(xbase::Cursor& from, xbase::Cursor& to, const xbase::Predicate& moving, app_core::UserIo& io);

  std::unique_ptr<xbase::Cursor> zlog_, zloghist_;
};

// A date as the closing messages write it: mm/dd/yyyy, blanks in place of the digits when empty.
std::string mdyText(xbase::Date d);

}  // namespace calllog
