/*
 * Fills the log's position from a photo's tags or from a GPS receiver. Both routes read and check
 * their source first and call `writePosition` only once a position was obtained, so date, note,
 * coordinates and address are left alone on a refusal. The photo's path is the exception: it is
 * stored before the picture is read.
 */
#include "calllog/position_sources.h"

#include "geo/gps_reading.h"
#include "geo/photo_position.h"
#include "geo/reverse_geocoding.h"
#include "platform/picture/picture_tags.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

using xbase::Value;

// Writes a position taken on `gpsDate`, then asks for its street address.
void writePosition(xbase::Cursor& zlog, double latitude, double longitude, const xbase::Date& gpsDate,
                   const xbase::Date& startDate, const std::string& programFolder) {
  zlog.replace("gpsdate", Value::ofDate(gpsDate));
  zlog.replaceText("gpsnotes", notesWithPositionAdded(zlog.memo("gpsnotes").bytes, startDate));
  zlog.replace("longitude", Value::numeric(longitude));
  zlog.replace("latitude", Value::numeric(latitude));
  // Comes last because it gets no coordinates as arguments, only the log cursor and the folder, so
  // the row must already hold the new position.
  geo::googeof(zlog, programFolder);
}

}  // namespace

std::string notesWithPositionAdded(const std::string& notes, const xbase::Date& startDate) {
  return geo::notesWithPositionNote(notes, " GPS COORDINATES ADDED ", startDate);
}

PositionTaken takePhotoPosition(xbase::Cursor& zlog, const std::string& photoPath, const xbase::Date& startDate,
                                const std::string& programFolder, app_core::UserIo& io) {
  zlog.replaceText("gpspic", xbase::fromUtf8(photoPath, zlog.codePage()));
  platform::PictureTags tags = platform::readPictureTags(photoPath);
  if (!tags.readable) {
    io.showAndWait(tags.problem);
    return PositionTaken::Unreadable;
  }
  geo::PhotoPosition p = geo::readPhotoPosition(tags.tags);
  // Tested before `hasPosition`, so out-of-range tags get their own message whatever that flag
  // says.
  if (p.outOfRange) {
    io.showAndWait("The position tags of the picture lie outside -90..90 and -180..180 - the position is unchanged");
    return PositionTaken::Refused;
  }
  if (!p.hasPosition) {
    io.showAndWait("The picture carries no position tags - the position is unchanged");
    return PositionTaken::NoPosition;
  }
  // The GPS date is the later of the photo's date and the day the program started.
  xbase::Date date = p.date ? *p.date : zlog.date("gpsdate");
  // With a program start on 10 May, a photo of 3 May is dated 10 May and one of 12 May keeps 12
  // May. A photo without a date begins from the log's stored `gpsdate`, under the same floor.
  if (date < startDate) date = startDate;
  writePosition(zlog, p.latitude, p.longitude, date, startDate, programFolder);
  return PositionTaken::Taken;
}

PositionTaken retrieveGpsLocation(xbase::Cursor& zlog, const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                                  const xbase::Date& startDate, const std::string& programFolder, app_core::UserIo& io,
                                  std::chrono::milliseconds noticeTime) {
  const std::optional<geo::GpsFix> fix = geo::readGpsReceiver(gpsdeflt, receiver, io, noticeTime);
  if (!fix) return PositionTaken::NoReceiver;
  writePosition(zlog, fix->latitude, fix->longitude, startDate, startDate, programFolder);
  return PositionTaken::Taken;
}

}  // namespace calllog
