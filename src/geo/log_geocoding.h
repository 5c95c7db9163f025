// The batch geocoding of the log (`getfadd`'s work): one walk of `zlog` in record order that
// sends every call with both coordinates and no address to `googeof`, each answer written straight
// to the table. Progress is shown for every record; the closing message counts the records sent,
// answered or not. A refused or failed answer writes nothing, so the call qualifies again next run.
#pragma once
#include <string>

#include "app_core/user_io.h"

namespace geo {

struct LogGeocodingRun {
  bool opened = false;  // false: the log could not be opened (the clerk was told)
  int sent = 0;
};

// `dataFolder` holds `zlog`; the service's configuration lies in `programFolder`.
LogGeocodingRun geocodeLog(const std::string& dataFolder, const std::string& programFolder, app_core::UserIo& io);

// "ATTEMPTING TO REVERSE GEO-CODE CALLWARD RECORD " and the record number in 5 characters.
std::string geocodingProgressText(unsigned recno);
// " " + the count in 5 characters + " Callward Records updated".
std::string geocodingClosingText(int sent);

}  // namespace geo
