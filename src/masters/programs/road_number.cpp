/*
 * Numbers a road section from the counter table, turning a missing or locked counter into a
 * message and a false result.
 */
#include "masters/programs/road_number.h"

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "data/road_numbering.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace masters {

bool numberRoad(xbase::Cursor& rdmast, const std::string& dataFolder, app_core::UserIo& io,
                std::chrono::milliseconds wait) {
  // At end of file the answer is false; a section already numbered, say 57, gives true without
  // touching the counter.
  if (rdmast.eof() || rdmast.number("recnum") != 0) return !rdmast.eof();
  const std::string file = data::table("rdrec").fileName();
  const std::string path = xbase::findFileNoCase(dataFolder, file);
  if (path.empty()) {
    io.message(file + " not found", " ", app_core::Icon::Exclamation);
    return false;
  }
  try {
    data::getrdrec(rdmast, path, wait);
    return true;
  } catch (const xbase::XbaseError& e) {
    // Only a lock not obtained gets the counter text.
    io.message(e.code() == xbase::ErrorCode::Locked ? kRoadCounterBusy : app_core::engineErrorText(e), " ",
               app_core::Icon::Exclamation);
    return false;
  }
}

}  // namespace masters
