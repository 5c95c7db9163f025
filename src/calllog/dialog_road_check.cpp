/*
 * Wraps `roadlen` for the dialog: it skips an unchanged section code and afterwards replaces the
 * locations that check copied.
 */
#include "calllog/dialog_road_check.h"

#include "xbase/cursor.h"

namespace calllog {

RoadCheck dialogRoadlen(xbase::Cursor& zlog, xbase::Cursor& rdmast, const std::string& lastCode,
                        std::string_view company, app_core::UserIo& io, const std::function<bool()>& editNewSection) {
  if (xbase::textEquals(zlog.text("loccode").bytes, lastCode)) return RoadCheck::Unchanged;
  // Saved before the check, which may overwrite `toloc`, and put back below.
  std::string toloc = zlog.text("toloc").bytes;
  RoadCheck r = roadlen(zlog, rdmast, company, io, editNewSection);
  bool copied = r == RoadCheck::Copied || r == RoadCheck::Added || r == RoadCheck::StoredMeanwhile;
  if (copied && !keepsLogLocations(company)) {
    // The check leaves the road master on the section it copied.
    auto loc = [&](const char* field) { return xbase::rtrim(xbase::inPage(rdmast.text(field), zlog.codePage()).bytes); };
    // Trailing blanks are trimmed first, so "MAIN ST" and "OAK AVE" give "MAIN ST-OAK AVE".
    std::string joined = loc("fromloc") + "-" + loc("toloc");
    zlog.replace("location", xbase::Value::character(joined));  // cut to the field's width
    zlog.replace("toloc", xbase::Value::character(toloc));
  }
  return r;
}

}  // namespace calllog
