/*
 * Copies selected calls from another folder's log into this one through a temporary work table,
 * and loads and saves the selection that drives it. The import first checks that source, log and
 * counter can be found, then copies the filtered source into the work table, renumbers the records
 * there and appends them to the log in one step. Records that must not go in are marked deleted in
 * the work table, so the log itself is untouched until the append. The table of text ranges ties
 * selection members, parameter fields and log fields together and is shared by filtering, loading,
 * saving and the open defaults.
 */
#include "calllog/log_import.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "data/text_counter.h"
#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

using xbase::Value;
using Text = std::string ImportSelection::*;

// A text range: its two `kbrfparm` fields, the log field it bounds and where the selection keeps it.
struct TextRange {
  const char* from;
  const char* to;
  const char* logField;
  // Pointers to members, so that one loop can read or write any bound as `s.*r.lo` and `s.*r.hi`.
  Text lo, hi;
};
// A row added here is taken up by the filter, the open selection, loading and saving alike; its
// first two names must exist in `kbrfparm` and its third in `zlog`.
constexpr TextRange kTextRanges[] = {
    {"rdname1", "rdname2", "rdname", &ImportSelection::rdname1, &ImportSelection::rdname2},
    {"twp1", "twp2", "twp", &ImportSelection::twp1, &ImportSelection::twp2},
    {"route1", "route2", "route", &ImportSelection::route1, &ImportSelection::route2},
    {"project1", "project2", "wonumber", &ImportSelection::project1, &ImportSelection::project2},
    {"logno1", "logno2", "logno", &ImportSelection::logno1, &ImportSelection::logno2},
    {"takeby1", "takeby2", "takeby", &ImportSelection::takeby1, &ImportSelection::takeby2},
    {"who1", "who2", "who", &ImportSelection::who1, &ImportSelection::who2},
};
constexpr size_t kLogNumberWidth = 10;

std::string ltrim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

std::string appendedMessage(uint32_t n) {
  char count[16];
  // Pads the count to at least five places, so 12 becomes three blanks and "12". Sixteen bytes are
  // enough for the ten digits of the largest 32-bit count.
  std::snprintf(count, sizeof count, "%5u", n);
  return " " + std::string(count) + " records have been appended";
}

// Every condition at once: upper-cased text between its bounds, by character code, and the call
// date between its dates (the empty date lies below every date, so only an empty From takes it).
xbase::Predicate selectionFilter(const ImportSelection& s) {
  std::vector<xbase::Predicate> parts;
  for (const auto& r : kTextRanges)
    parts.push_back(xbase::Predicate::between(r.logField, Value::character(s.*r.lo), Value::character(s.*r.hi), true));
  parts.push_back(xbase::Predicate::between("date", Value::ofDate(s.date1), Value::ofDate(s.date2)));
  return xbase::Predicate::allOf(std::move(parts));
}

// Compares the folders on disk, not their spelling, so two different paths to one folder count as
// the same. An empty path stands for the current folder, and a failed comparison counts as
// different.
bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  bool same = std::filesystem::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
  return !ec && same;
}

// Whether the log already holds a call with this number (by its tag when it has one).
bool logHolds(xbase::Cursor& zlog, const std::string& logno) {
  // The seek needs the `logno` order and leaves it set on the cursor; importLogRecords goes back
  // to record order before it appends.
  if (zlog.hasIndex() && data::table("zlog").tag("logno")) {
    zlog.setOrder("logno");
    return zlog.seek(Value::character(logno));
  }
  for (zlog.first(); !zlog.eof(); zlog.skip(1))
    if (xbase::textEquals(zlog.text("logno").bytes, logno)) return true;
  return false;
}

// The work table's files go on every path out of the import.
struct WorkTable {
  std::string path;
  std::unique_ptr<xbase::Cursor> cursor;
  ~WorkTable() {
    // The cursor is closed before its files are deleted. An empty path means no work table was
    // reserved, and nothing is deleted.
    cursor.reset();
    if (!path.empty()) data::deleteTableFiles(path);
  }
};

// Numbers the work table's records in order. Records that may not be appended are marked deleted;
// false when the numbering stopped (the records from there on are marked too).
bool numberRecords(xbase::Cursor& imphead, xbase::Cursor& zlog, const std::string& counterPath, app_core::UserIo& io) {
  bool stopped = false;
  uint32_t n = imphead.recordCount();
  for (uint32_t r = 1; r <= n; ++r) {
    io.progress(long(r) - 1, long(n));
    // Records already deleted are passed over before the counter is touched, so they use up no log
    // number.
    if (!imphead.gotoRecord(r) || imphead.deleted()) continue;
    // After a stop the loop still runs to the end, because each remaining record has to be marked
    // deleted to stay out of the append. The ones numbered earlier remain and are appended.
    if (stopped) {
      imphead.deleteRecord();
      continue;
    }
    data::CounterNumber next;
    try {
      next = data::advanceTextCounter(counterPath, "logno", kLogNumberWidth);
    } catch (const xbase::XbaseError& e) {
      io.showAndWait(app_core::engineErrorText(e, " - the import stops here"));
      stopped = true;
      imphead.deleteRecord();
      continue;
    }
    switch (next.outcome) {
      case data::CounterOutcome::Given:
        imphead.replace("logno", Value::character(ltrim(next.value)));  // left-aligned
        break;
      case data::CounterOutcome::NoRoom:
        io.showAndWait("The Last Log Number " + xbase::rtrim(next.counter) + " has no room for a next number in " +
                       std::to_string(kLogNumberWidth) + " characters - the import stops here");
        stopped = true;
        imphead.deleteRecord();
        break;
      // Unlike the other refusals this does not stop the run: each record is judged by itself, and
      // only one whose number is already in the log is marked deleted.
      case data::CounterOutcome::NoNumber: {
        // The source numbers stay; one the log already holds would be a second call of that number.
        std::string logno = xbase::rtrim(imphead.text("logno").bytes);
        if (logHolds(zlog, logno)) {
          io.showAndWait("Log Number " + ltrim(logno) + " is already in the Callward File - that record is not imported");
          imphead.deleteRecord();
        }
        break;
      }
    }
  }
  return !stopped;
}

}  // namespace

// The To bounds take their length from the catalogue, so a field ten characters wide gets ten "Z".
// The From bounds and the first date keep their empty initial values.
ImportSelection ImportSelection::open() {
  ImportSelection s;
  s.date2 = xbase::Date::fromYmd(2099, 12, 31);
  const auto& log = data::table("zlog");
  for (const auto& r : kTextRanges) {
    for (const auto& f : log.fields)
      if (xbase::equalsNoCase(f.name, r.logField)) s.*r.hi = std::string(f.length, 'Z');
  }
  return s;
}

// Trailing blanks must go first, or the separator would be added after them: `D:\OLD` followed by
// blanks becomes `D:/OLD/`. A blank box stays empty and does not turn into "/", the root;
// importLogRecords relies on this to refuse it.
std::string importSourceFolder(const std::string& folderBox) {
  std::string f = xbase::rtrim(folderBox);
  for (char& c : f)
    if (c == '\\') c = '/';
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

// Begins with the open selection and returns it as it is when there is no table or no record. An
// existing record replaces the folder, both dates and every text bound, blank ones included.
ImportSelection loadImportSelection(const std::string& dataFolder) {
  ImportSelection s = ImportSelection::open();
  std::string path = xbase::findFileNoCase(dataFolder, data::table("kbrfparm").fileName());
  if (path.empty()) return s;
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto c = xbase::Cursor::open(path, "kbrfparm", ro);
  if (!c->first()) return s;
  s.folder = xbase::rtrim(c->text("filesel").bytes);
  s.date1 = c->date("date1");
  s.date2 = c->date("date2");
  for (const auto& r : kTextRanges) {
    s.*r.lo = c->text(r.from).bytes;
    s.*r.hi = c->text(r.to).bytes;
  }
  return s;
}

bool saveImportSelection(const std::string& dataFolder, const ImportSelection& s) {
  std::string path = xbase::findFileNoCase(dataFolder, data::table("kbrfparm").fileName());
  if (path.empty()) return false;
  auto c = xbase::Cursor::open(path, "kbrfparm");
  // Set before the first replace, so that the changes are held in the row buffer and go out
  // together at the commit.
  c->setBuffering(xbase::Buffering::Row);
  if (!c->first()) c->appendBlank();
  c->replaceText("filesel", xbase::rtrim(s.folder));
  c->replace("date1", Value::ofDate(s.date1));
  c->replace("date2", Value::ofDate(s.date2));
  for (const auto& r : kTextRanges) {
    c->replace(r.from, Value::character(s.*r.lo));
    c->replace(r.to, Value::character(s.*r.hi));
  }
  c->commit();
  return true;
}

// The checks on files and folders come before anything is opened, and each refusal returns with
// `ran` still false.
ImportOutcome importLogRecords(const std::string& dataFolder, const ImportSelection& selection, app_core::UserIo& io) {
  ImportOutcome out;
  const std::string shown = xbase::rtrim(selection.folder);
  const std::string folder = importSourceFolder(selection.folder);
  std::string source = folder.empty() ? std::string() : xbase::findFileNoCase(folder, data::table("zlog").fileName());
  if (source.empty()) {
    io.showAndWait("ZLOG.DBF IS NOT FOUND IN " + shown);
    return out;
  }
  // Importing a log into itself would add each selected call a second time under a new number.
  if (sameFolder(folder, dataFolder)) {
    io.showAndWait("The folder " + shown + " is the data folder itself - choose the folder of another Callward File");
    return out;
  }
  std::string logPath = xbase::findFileNoCase(dataFolder, data::table("zlog").fileName());
  std::string counterPath = xbase::findFileNoCase(dataFolder, data::table("znumber").fileName());
  if (logPath.empty() || counterPath.empty()) {
    io.showAndWait((logPath.empty() ? std::string("Callward File zlog.dbf") : std::string("Counter File znumber.dbf")) +
                   " not found");
    return out;
  }

  // Declared outside the try blocks so that it lives until the function returns; its destructor
  // then clears the work table after success, refusal or error.
  WorkTable work;
  std::unique_ptr<xbase::Cursor> zlog;
  try {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    std::unique_ptr<xbase::Cursor> inlog;
    try {
      inlog = xbase::Cursor::open(source, "inlog", ro);
    } catch (const xbase::XbaseError& e) {
      // Only a source in use gets its own message; other errors go on to the outer handler, which
      // shows the engine's text.
      if (e.code() != xbase::ErrorCode::InUse) throw;
      io.showAndWait("The Callward File in " + shown + " is in use by another workstation - nothing imported");
      return out;
    }
    zlog = xbase::Cursor::open(logPath, "zlog");
    // The path is stored before the copy starts, so a copy that fails halfway still has its files
    // removed.
    work.path = data::reserveDigitWorkTable(data::folderPrefixOf(logPath));
    inlog->setFilter(selectionFilter(selection));
    inlog->copyTo(work.path, inlog->variant());
    // The source is needed no longer once copied, so the other folder's log is not held open while
    // the numbering waits on messages.
    inlog.reset();
    xbase::OpenOptions ex;
    ex.exclusive = true;
    work.cursor = xbase::Cursor::open(work.path, "imphead", ex);
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
    return out;
  }

  // True from here on even when no record matched the selection.
  out.ran = true;
  uint32_t before = zlog->recordCount();
  try {
    bool numbered = numberRecords(*work.cursor, *zlog, counterPath, io);
    zlog->setOrder("");
    out.appended = zlog->appendFrom(*work.cursor);
    // Set only after the append has returned. A numbering that stopped early leaves it false
    // although some records were appended, and the selection is then not saved.
    out.completed = numbered;
  } catch (const xbase::XbaseError& e) {
    // A batch may have gone in before the failure: what the log gained is what was appended.
    uint32_t after = zlog->recordCount();
    // The comparison guards the unsigned subtraction, which would wrap if the count had not grown.
    // With 100 records before and 130 after, 30 are reported.
    out.appended = after > before ? after - before : 0;
    io.showAndWait(app_core::engineErrorText(e));
  }
  work.cursor.reset();
  zlog.reset();
  if (out.completed) {
    try {
      // A failure here is only shown; the calls are already in the log, so the outcome stays
      // completed.
      saveImportSelection(dataFolder, selection);
    } catch (const xbase::XbaseError& e) {
      io.showAndWait(app_core::engineErrorText(e));
    }
  }
  io.showAndWait(appendedMessage(out.appended));
  return out;
}

}  // namespace calllog
