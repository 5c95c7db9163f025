/*
 * Writes a receiver's position, with date and note, into one end of a road section and then asks
 * for its street address. The end chosen picks the field suffix, 1 for FROM and 2 for TO, and the
 * matching geocoding call.
 */
#include "masters/programs/road_position.h"

#include "geo/gps_reading.h"
#include "geo/reverse_geocoding.h"
#include "xbase/cursor.h"

namespace masters {

bool captureRoadPosition(xbase::Cursor& rdmast, const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                         RoadEnd end, const xbase::Date& startDate, const std::string& programFolder,
                         app_core::UserIo& io, std::chrono::milliseconds noticeTime) {
  // Read before the first replace, so a failed reading leaves the record untouched.
  const std::optional<geo::GpsFix> fix = geo::readGpsReceiver(gpsdeflt, receiver, io, noticeTime);
  if (!fix) return false;
  const bool from = end == RoadEnd::From;
  rdmast.replace("indate", xbase::Value::ofDate(startDate));
  rdmast.replaceText("notes", geo::notesWithPositionNote(rdmast.memo("notes").bytes,
                                                         from ? " GPS FROM COORDINATES ADDED " : " GPS TO COORDINATES ADDED ",
                                                         startDate));
  rdmast.replace(from ? "latitude1" : "latitude2", xbase::Value::numeric(fix->latitude));
  rdmast.replace(from ? "longitude1" : "longitude2", xbase::Value::numeric(fix->longitude));
  // Has to follow the two position writes, since the lookup starts from the stored position.
  retrieveRoadAddress(rdmast, end, programFolder);
  return true;
}

void retrieveRoadAddress(xbase::Cursor& rdmast, RoadEnd end, const std::string& programFolder) {
  if (end == RoadEnd::From)
    geo::reverse1(rdmast, programFolder);
  else
    geo::reverse2(rdmast, programFolder);
}

}  // namespace masters
