/*
 * Walks the log in record order and looks up the street address of calls that have a position but
 * none yet. The settings are read once and serve the whole run. An xBase error ends the walk with
 * a message; records already handled keep what was written.
 */
#include "geo/log_geocoding.h"

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "data/field_text.h"
#include "geo/count_text.h"
#include "geo/reverse_geocoding.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace geo {

std::string geocodingProgressText(unsigned recno) {
  return withCount("ATTEMPTING TO REVERSE GEO-CODE CALLWARD RECORD ", long(recno), "");
}

std::string geocodingClosingText(int sent) { return withCount(" ", sent, " Callward Records updated"); }

LogGeocodingRun geocodeLog(const std::string& dataFolder, const std::string& programFolder, app_core::UserIo& io) {
  LogGeocodingRun run;
  auto config = loadGeocodingConfig(programFolder);  // read once
  if (!config) {
    // Nothing could be sent: counting the calls as updated would report a failure as success.
    io.message(std::string("No address can be looked up: the geocoding service is not set up (") +
                   kGeocodingConfigFile + " in the program folder).",
               " ", app_core::Icon::Exclamation);
    return run;
  }
  try {
    std::string path = xbase::findFileNoCase(dataFolder, data::table("zlog").fileName());
    if (path.empty()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Callward File zlog not found");
    auto zlog = xbase::Cursor::open(path, "zlog");  // shared, record order, every write straight in
    // After this point an error is still followed by the closing text with the count so far;
    // before it, only the error is shown.
    run.opened = true;
    const long total = long(zlog->recordCount());
    long done = 0;
    for (zlog->first(); !zlog->eof(); zlog->skip(1)) {
      io.show(geocodingProgressText(zlog->recno()));
      // Reports the records finished before this one, so the first call says 0.
      io.progress(done++, total);
      // A coordinate of exactly 0 counts as no position, and an address already there is not
      // looked up again.
      if (zlog->number("latitude") == 0 || zlog->number("longitude") == 0 || !data::isBlankText(zlog->text("address")))
        continue;
      reverseGeocode(*zlog, kLogPosition, *config);
      ++run.sent;
    }
  } catch (const xbase::XbaseError& e) {
    io.message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
    if (!run.opened) return run;
  }
  io.showAndWait(geocodingClosingText(run.sent));
  return run;
}

}  // namespace geo
