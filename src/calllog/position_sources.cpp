#include "calllog/position_sources.h"

#include <cstdio>
#include <thread>

#include "geo/photo_position.h"
#include "geo/reverse_geocoding.h"
#include "platform/gps/gps_receiver.h"
#include "platform/picture/picture_tags.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

using xbase::Value;

std::string mdy(const xbase::Date& d) {
  int y, m, day;
  d.toYmd(y, m, day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, day, y);
  return buf;
}

// Writes a position taken on `gpsDate`, then asks for its street address.
void writePosition(xbase::Cursor& zlog, double latitude, double longitude, const xbase::Date& gpsDate,
                   const xbase::Date& startDate, const std::string& programFolder) {
  zlog.replace("gpsdate", Value::ofDate(gpsDate));
  zlog.replaceText("gpsnotes", notesWithPositionAdded(zlog.memo("gpsnotes"), startDate));
  zlog.replace("longitude", Value::numeric(longitude));
  zlog.replace("latitude", Value::numeric(latitude));
  geo::googeof(zlog, programFolder);
}

// The number of the first two characters of a `gpsdeflt` setting ("02" and "2 " give 2).
int leadingNumber(const std::string& text) {
  int n = 0;
  for (size_t i = 0; i < text.size() && i < 2; ++i) {
    if (text[i] == ' ' && n == 0) continue;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

std::string formatted(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

std::string notesWithPositionAdded(const std::string& notes, const xbase::Date& startDate) {
  return xbase::rtrim(notes) + " GPS COORDINATES ADDED " + mdy(startDate);
}

PositionTaken takePhotoPosition(xbase::Cursor& zlog, const std::string& photoPath, const xbase::Date& startDate,
                                const std::string& programFolder, app_core::UserIo& io) {
  zlog.replaceText("gpspic", photoPath);
  platform::PictureTags tags = platform::readPictureTags(photoPath);
  if (!tags.readable) {
    io.showAndWait(tags.problem);
    return PositionTaken::Unreadable;
  }
  geo::PhotoPosition p = geo::readPhotoPosition(tags.tags);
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
  if (date < startDate) date = startDate;
  writePosition(zlog, p.latitude, p.longitude, date, startDate, programFolder);
  return PositionTaken::Taken;
}

PositionTaken retrieveGpsLocation(xbase::Cursor& zlog, const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                                  const xbase::Date& startDate, const std::string& programFolder, app_core::UserIo& io,
                                  std::chrono::milliseconds noticeTime) {
  bool onRecord = !gpsdeflt.eof() && !gpsdeflt.bof();
  int port = onRecord ? leadingNumber(gpsdeflt.text("portno")) : 0;
  int speed = onRecord ? leadingNumber(gpsdeflt.text("baudrate")) : 0;
  receiver.setPort(port);
  receiver.setSpeed(speed);
  receiver.open();
  int answer = receiver.connected();
  if (answer == 0) {
    receiver.close();
    io.showAndWait("GPS Receiver not communicating on port " + formatted("%8.0f", port) + " Check System Variables");
    return PositionTaken::NoReceiver;
  }
  double latitude = receiver.latitude(), longitude = receiver.longitude();
  io.show("GPS Receiver detected on port " + formatted("%8.0f", answer));
  std::this_thread::sleep_for(noticeTime);
  io.show("Latitude " + formatted("%20.8f", latitude) + " Longitude " + formatted("%20.8f", longitude));
  std::this_thread::sleep_for(noticeTime);
  io.clear();
  receiver.close();
  writePosition(zlog, latitude, longitude, startDate, startDate, programFolder);
  return PositionTaken::Taken;
}

}  // namespace calllog
