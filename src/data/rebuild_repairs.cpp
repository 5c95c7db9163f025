#include "data/rebuild_repairs.h"

#include "xbase/cursor.h"
#include "xbase/value.h"

namespace data {
namespace {

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

void commitIfBuffered(xbase::Cursor& c) {
  if (c.buffering() != xbase::Buffering::None) c.commit();
}

}  // namespace

std::optional<std::string> dashedPhone(std::string_view phone) {
  if (!((phone.size() > 3 && phone[3] == '/') || (phone.size() > 7 && phone[7] == '/'))) return std::nullopt;
  std::string p = xbase::padRight(phone, 12);
  return p.substr(0, 3) + "-" + p.substr(4, 3) + "-" + p.substr(8, 4);
}

uint32_t repairLog(xbase::Cursor& zlog) {
  uint32_t changed = 0;
  zlog.setOrder("");
  for (zlog.first(); !zlog.eof(); zlog.skip(1)) {
    bool touched = false;
    if (auto fixed = dashedPhone(zlog.text("phone"))) {
      zlog.replaceText("phone", *fixed);
      touched = true;
    }
    if (blank(zlog.text("callinst"))) {
      std::string notes = zlog.memo("notes");
      if (!notes.empty()) {
        zlog.replaceText("callinst", xbase::padRight(notes.substr(0, 60), 60));
        touched = true;
      }
    }
    if (touched) {
      commitIfBuffered(zlog);
      ++changed;
    }
  }
  return changed;
}

uint32_t repairWorkCodes(xbase::Cursor& moptab) {
  uint32_t changed = 0;
  moptab.setOrder("");
  for (moptab.first(); !moptab.eof(); moptab.skip(1)) {
    if (!blank(moptab.text("roadcalc"))) continue;
    moptab.replaceText("roadcalc", xbase::padRight("LENGTH", 25));
    commitIfBuffered(moptab);
    ++changed;
  }
  return changed;
}

}  // namespace data
