/*
 * Runs the log's record rules directly on cursors: each function reads the current record of
 * `zlog`, in some cases looks a value up in a second table, and replaces fields in the log record,
 * leaving the commit to the caller. The lookups in `zprior`, `moptab` and `rdmast` reorder and
 * move that second cursor, so each holds a PlaceKeeper whose destructor restores it on whichever
 * return is taken. A new or duplicated record takes its log number first, and nothing is written
 * when none is given.
 */
#include "calllog/zlog_record.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "calllog/log_numbering.h"
#include "data/field_text.h"
#include "data/record_copy.h"
#include "xbase/cursor.h"
#include "xbase/field.h"
#include "xbase/number_text.h"

namespace calllog {
namespace {

using xbase::Value;

// Puts a cursor back on its order and record after a lookup that moved it.
class PlaceKeeper {
 public:
  explicit PlaceKeeper(xbase::Cursor& c) : c_(c), order_(c.order()), recno_(c.recno()), eof_(c.eof()) {}
  ~PlaceKeeper() {
    try {
      // The order comes first so that last() and skip(1) run in the restored order. They leave the
      // cursor past the last record, where it stood before or where it goes when the old record
      // cannot be reached. Exceptions stop here because one leaving a destructor would end the
      // program.
      c_.setOrder(order_);
      if (eof_ || !c_.gotoRecord(recno_)) {
        c_.last();
        c_.skip(1);
      }
    } catch (...) {
    }
  }

 private:
  xbase::Cursor& c_;
  std::string order_;
  uint32_t recno_;
  bool eof_;
};

}  // namespace

// Both values come from one reading of the clock, so a call taken at midnight cannot pair the old
// day with the new time.
CallClock CallClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return {xbase::Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), buf};
}

NewRecordDefaults applyNewRecordDefaults(xbase::Cursor& zlog, const std::string& dataFolder,
                                         const NewRecordSettings& settings, const CallClock& clock,
                                         app_core::UserIo& io) {
  if (!data::isBlankText(zlog.text("logno"))) return NewRecordDefaults::LeftAlone;
  // The number is taken before any field is replaced, so a refusal leaves the record as it was.
  TakenNumber n = takeLogNumber(dataFolder);
  if (n.outcome != NumberOutcome::Given) {
    io.showAndWait(n.why + " - no call can be saved without a log number");
    return NewRecordDefaults::NoNumber;
  }
  data::replaceFitted(zlog, "logno", n.value);
  applyNewRecordSettings(zlog, settings, clock);
  return NewRecordDefaults::Set;
}

void applyNewRecordSettings(xbase::Cursor& zlog, const NewRecordSettings& settings, const CallClock& clock) {
  data::replaceFitted(zlog, "city", settings.city);
  data::replaceFitted(zlog, "state", settings.state);
  data::replaceFitted(zlog, "zip", settings.zip);
  data::replaceFitted(zlog, "twp", settings.twp);
  data::replaceFitted(zlog, "takeby", settings.user);
  zlog.replace("date", Value::ofDate(clock.today));
  data::replaceFitted(zlog, "time", clock.time);
  zlog.replace("contact", Value::ofDate(clock.today));
}

bool applyPriorityDueDate(xbase::Cursor& zlog, xbase::Cursor& zprior) {
  PlaceKeeper keep(zprior);
  zprior.setOrder("assignment");
  if (!zprior.seek(Value::character(xbase::inPage(zlog.text("priority"), zprior.codePage()).bytes))) return false;
  xbase::Date date = zlog.date("date");
  xbase::Date due;
  // A call dated 28 March with 5 overdue days is due 2 April: adding to the day number crosses
  // month ends by itself.
  if (!date.empty()) due.julian = date.julian + int32_t(zprior.number("overdue_in"));
  zlog.replace("datedue", Value::ofDate(due));
  return true;
}

bool applyWorkCodeDescription(xbase::Cursor& zlog, xbase::Cursor& moptab, bool fromNumberBox) {
  std::string opno = xbase::inPage(zlog.text("opno"), moptab.codePage()).bytes;
  double opcode = zlog.number("opcode");
  if (data::isBlankText(opno) || (fromNumberBox && opcode == 0)) return false;
  // Same text as the STR(opcode,8,3) part of the `workcode` key: "A1" with 12.5 seeks "A1 "
  // followed by "  12.500".
  const std::string num = xbase::fixedText(opcode, 8, 3);
  PlaceKeeper keep(moptab);
  moptab.setOrder("workcode");
  if (!moptab.seek(Value::character(xbase::padRight(opno, 3) + num))) return false;
  data::replaceFitted(zlog, "opdesc", moptab.text("opdesc"));
  return true;
}

bool applyRouteRule(xbase::Cursor& zlog, xbase::Cursor& rdmast) {
  std::string route = xbase::inPage(zlog.text("route"), rdmast.codePage()).bytes;
  if (data::isBlankText(route) || !data::isBlankText(zlog.text("rdname"))) return false;
  PlaceKeeper keep(rdmast);
  rdmast.setOrder("route");  // route + section code: the first hit is the lowest code
  // The search may stop on a later route or at the end of the table, so the comparison below
  // decides whether it is a hit.
  rdmast.seek(Value::character(route), true);
  if (rdmast.eof() || !xbase::textEquals(rdmast.text("route").bytes, route)) return false;
  data::replaceFitted(zlog, "rdname", rdmast.text("roadname"));
  // Both ends are written together, so a filled `location` also protects `toloc`.
  if (data::isBlankText(zlog.text("location"))) {
    data::replaceFitted(zlog, "location", xbase::rtrim(rdmast.text("fromloc")));
    data::replaceFitted(zlog, "toloc", xbase::rtrim(rdmast.text("toloc")));
  }
  return true;
}

void rightAlignSign(xbase::Cursor& zlog) {
  const std::string stored = zlog.text("sign_no").bytes;
  std::string s = xbase::rtrim(stored);
  // The stored text keeps its trailing blanks, so its length is the field width: 4 characters in a
  // field of 20 get 16 blanks in front.
  size_t width = stored.size();
  zlog.replace("sign_no", Value::character(std::string(width - s.size(), ' ') + s));
}

bool isOpenCall(const xbase::Date& dated) {
  return dated.empty() || dated <= xbase::Date::fromYmd(2000, 1, 1);
}

// The cast keeps bytes above 127 positive; as signed characters they would compare below a blank.
bool isFilled(std::string_view text) { return !text.empty() && static_cast<unsigned char>(text[0]) > ' '; }

std::array<std::string, 5> pageCaptions(const xbase::Cursor& zlog) {
  auto mark = [&](const char* caption, const char* field, const char* word) {
    return isFilled(zlog.text(field).bytes) ? std::string(caption) + " (" + word + ")" : std::string(caption);
  };
  return {"Phone Call/Complaint", mark("Response", "actions", "ENTERED"), mark("Pictures", "picfile", "DISPLAYED"),
          mark("GPS", "gpspic", "DISPLAYED"), mark("PDF", "pdffile", "DISPLAYED")};
}

bool duplicateLogRecord(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io) {
  if (zlog.eof() || zlog.bof()) return false;
  TakenNumber number = takeLogNumber(dataFolder);
  if (number.outcome != NumberOutcome::Given) {
    io.showAndWait(number.why + " - no duplicate created");
    return false;
  }
  data::appendCopyOfCurrent(zlog);
  data::replaceFitted(zlog, "logno", number.value);
  return true;
}

}  // namespace calllog
