#include "calllog/log_archive.h"

#include "app_core/table_holders.h"

#include <cstdio>

#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

using xbase::Predicate;
using xbase::Value;

bool sameFields(const xbase::TableSchema& a, const xbase::TableSchema& b) {
  if (a.fieldCount() != b.fieldCount()) return false;
  for (size_t i = 0; i < a.fieldCount(); ++i) {
    const auto &x = a.field(i), &y = b.field(i);
    if (!xbase::equalsNoCase(x.name, y.name) || x.type != y.type || x.length != y.length || x.decimals != y.decimals)
      return false;
  }
  return true;
}

}  // namespace

std::string mdyText(xbase::Date d) {
  if (d.empty()) return "  /  /    ";
  int y, m, day;
  d.toYmd(y, m, day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, day, y);
  return buf;
}

std::unique_ptr<LogArchive> LogArchive::open(const std::string& dataFolder, app_core::UserIo& io) {
  xbase::OpenOptions ex;
  ex.exclusive = true;
  std::unique_ptr<xbase::Cursor> tables[2];
  const char* names[2] = {"zlog", "zloghist"};
  for (int i = 0; i < 2; ++i) {
    std::string file = data::table(names[i]).fileName();
    std::string path = xbase::findFileNoCase(dataFolder, file);
    if (path.empty()) {
      io.showAndWait("Callward File " + file + " not found");
      return nullptr;
    }
    try {
      tables[i] = xbase::Cursor::open(path, names[i], ex);
    } catch (const xbase::XbaseError& e) {
      if (e.code() == xbase::ErrorCode::InUse)
        io.showAndWait(app_core::inUseRefusal(path, file + " is in use by another workstation - close it there and try again"));
      else
        io.showAndWait(e.what());
      return nullptr;
    }
  }
  return std::unique_ptr<LogArchive>(new LogArchive(std::move(tables[0]), std::move(tables[1])));
}

LogArchive::LogArchive(std::unique_ptr<xbase::Cursor> zlog, std::unique_ptr<xbase::Cursor> zloghist)
    : zlog_(std::move(zlog)), zloghist_(std::move(zloghist)) {}

LogArchive::~LogArchive() = default;

bool LogArchive::move(xbase::Cursor& from, xbase::Cursor& to, const Predicate& moving, app_core::UserIo& io) {
  if (!sameFields(from.schema(), to.schema())) {
    io.showAndWait("The Callward File and its archive do not have the same fields - nothing was moved");
    return false;
  }
  io.show("Updating Callward Files - Please do not interrupt");
  try {
    from.setOrder("");
    from.setFilter(moving);
    to.appendFrom(from);
    // The copies are on disk before any original is marked: a stop from here on leaves a call in
    // both tables, never in neither.
    to.sync();
    std::vector<uint32_t> moved;
    for (from.first(); !from.eof(); from.skip(1)) moved.push_back(from.recno());
    from.clearFilter();
    for (uint32_t r : moved) {
      from.gotoRecord(r);
      from.deleteRecord();
    }
    from.sync();
    from.pack();
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(e.what());
    return false;
  }
  return true;
}

bool LogArchive::archive(xbase::Date d, app_core::UserIo& io) {
  Predicate completed = !Predicate::compare("dated", xbase::CompareOp::Eq, Value::ofDate({})) &&
                        Predicate::compare("dated", xbase::CompareOp::Le, Value::ofDate(d));
  if (!move(*zlog_, *zloghist_, completed, io)) return false;
  io.showAndWait("Callward Records prior to " + mdyText(d) + " have been archived.  Please Index Data Files ");
  return true;
}

bool LogArchive::retrieve(xbase::Date d, app_core::UserIo& io) {
  Predicate since = Predicate::compare("dated", xbase::CompareOp::Ge, Value::ofDate(d));
  if (!move(*zloghist_, *zlog_, since, io)) return false;
  io.showAndWait("Callward Records beginning " + mdyText(d) + " have been retrieved. Please Index Data Files ");
  return true;
}

}  // namespace calllog
