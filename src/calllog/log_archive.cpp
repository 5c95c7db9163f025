#include "calllog/log_archive.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "app_core/repair_advice.h"
#include "app_core/table_holders.h"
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

std::string logNumberOf(const xbase::Cursor& c) { return xbase::rtrim(c.text("logno").bytes); }

// A call as it stands in its table: every field's bytes, memo texts by their text (their block
// pointers differ from file to file). Two tables of the same fields (sameFields) compare whole.
struct CallImage {
  std::string bytes;
  std::vector<std::string> memos;
  bool operator==(const CallImage&) const = default;
};

CallImage imageOf(const xbase::Cursor& c) {
  CallImage im;
  const xbase::TableSchema& s = c.schema();
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const xbase::FieldDef& f = s.field(i);
    if (xbase::isMemoType(f.type)) im.memos.push_back(c.memoBytes(f));
    else im.bytes.append(reinterpret_cast<const char*>(c.record()) + f.offset, f.length);
  }
  return im;
}

std::string numberList(const std::vector<std::string>& numbers) {
  std::string out;
  for (const auto& n : numbers) out += (out.empty() ? "" : ", ") + n.substr(std::min(n.size(), n.find_first_not_of(' ')));
  return out;
}

}  // namespace

// What one move does with each call it should move: copy it, or only remove it from the table
// it leaves because an earlier run, stopped before its deletes, copied it whole already; a call
// whose number the target holds for another call stays where it is.
struct LogArchive::MovePlan {
  std::vector<uint32_t> copy;     // records of the source to append to the target
  std::vector<uint32_t> remove;   // records of the source to mark deleted once the copies are down
  std::vector<std::string> kept;  // log numbers the target holds with other contents
};

LogArchive::MovePlan LogArchive::plan(xbase::Cursor& from, xbase::Cursor& to) {
  // The target's calls by log number, and the calls this run copies (a number copied counts as
  // held from then on, so one call standing twice in the source goes over once).
  std::unordered_map<std::string, std::vector<uint32_t>> held;
  std::unordered_map<std::string, std::vector<CallImage>> copying;
  to.setOrder("");
  to.clearFilter();
  for (to.first(); !to.eof(); to.skip(1)) held[logNumberOf(to)].push_back(to.recno());
  MovePlan p;
  for (from.first(); !from.eof(); from.skip(1)) {
    const uint32_t r = from.recno();
    const std::string logno = logNumberOf(from);
    const CallImage call = imageOf(from);
    bool copied = false, other = false;
    if (auto it = held.find(logno); it != held.end())
      for (uint32_t t : it->second) {
        to.gotoRecord(t);
        (imageOf(to) == call ? copied : other) = true;
      }
    auto run = copying.find(logno);
    if (run != copying.end())
      for (const CallImage& c : run->second) (c == call ? copied : other) = true;
    if (copied) {
      p.remove.push_back(r);
    } else if (other && !logno.empty()) {
      p.kept.push_back(logno);
    } else {
      p.copy.push_back(r);
      p.remove.push_back(r);
      copying[logno].push_back(call);
    }
  }
  return p;
}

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
        io.showAndWait(app_core::inUseRefusal(io, path, file + " is in use by another workstation - close it there and try again"));
      else
        io.showAndWait(app_core::engineErrorText(e));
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
    MovePlan p = plan(from, to);
    from.clearFilter();
    to.appendFrom(from, p.copy);
    // The copies are on disk before any original is marked: a stop from here on leaves a call in
    // both tables, never in neither, and the next run only removes what it finds copied whole.
    to.sync();
    for (uint32_t r : p.remove) {
      from.gotoRecord(r);
      from.deleteRecord();
    }
    from.sync();
    from.pack();
    if (!p.kept.empty())
      io.showAndWait((p.kept.size() == 1 ? "Log Number " + numberList(p.kept) + " is"
                                         : "Log Numbers " + numberList(p.kept) + " are") +
                     " already in " + to.alias() + " for another call - left in " + from.alias());
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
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
