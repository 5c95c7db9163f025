/*
 * Repairs one record at a time for a caller that walks the table, and reports whether it wrote, so
 * that the caller can tell if the old index still fits.
 */
#include "data/rebuild_repairs.h"

#include "data/field_text.h"
#include "xbase/cursor.h"
#include "xbase/value.h"

namespace data {
namespace {

void commitIfBuffered(xbase::Cursor& c) {
  if (c.buffering() != xbase::Buffering::None) c.commit();
}

}  // namespace

std::optional<std::string> dashedPhone(std::string_view phone) {
  if (!((phone.size() > 3 && phone[3] == '/') || (phone.size() > 7 && phone[7] == '/'))) return std::nullopt;
  // Padding keeps substr within range for short phones: "555/123" gives "555-123-" and four
  // blanks. Characters 4 and 8 are dropped whatever they hold.
  std::string p = xbase::padRight(phone, 12);
  return p.substr(0, 3) + "-" + p.substr(4, 3) + "-" + p.substr(8, 4);
}

bool repairLogRecord(xbase::Cursor& zlog) {
  bool touched = false;
  if (auto fixed = dashedPhone(zlog.text("phone").bytes)) {
    zlog.replaceText("phone", *fixed);
    touched = true;
  }
  if (isBlankText(zlog.text("callinst"))) {
    std::string notes = zlog.memo("notes").bytes;
    if (!notes.empty()) {
      zlog.replaceText("callinst", xbase::padRight(notes.substr(0, 60), 60));
      touched = true;
    }
  }
  if (touched) commitIfBuffered(zlog);
  return touched;
}

bool repairWorkCodeRecord(xbase::Cursor& moptab) {
  if (!isBlankText(moptab.text("roadcalc"))) return false;
  moptab.replaceText("roadcalc", xbase::padRight("LENGTH", 25));
  commitIfBuffered(moptab);
  return true;
}

}  // namespace data
