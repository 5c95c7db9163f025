// Where the log's position comes from on its GPS page: the tags of a geocoded photo ("Select
// Geocoded Photo ") or the GPS receiver ("Retrieve GPS Location"). A position taken raises the
// GPS date to the start-up date, adds a note, and is reverse geocoded; one not taken leaves the
// position, date, notes and address as they were and tells the clerk why.
#pragma once
#include <chrono>
#include <string>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
}
namespace platform {
class GpsReceiver;
}

namespace calllog {

enum class PositionTaken {
  Taken,
  NoPosition,  // the photo carries no position tags
  Refused,     // its tags name no place on earth
  Unreadable,  // the file is damaged or no picture
  NoReceiver,  // no receiver answered
};

// After the photo is chosen: its path goes into `gpspic` whatever it holds.
PositionTaken takePhotoPosition(xbase::Cursor& zlog, const std::string& photoPath, const xbase::Date& startDate,
                                const std::string& programFolder, app_core::UserIo& io);

// The receiver on the port and speed of `gpsdeflt` (the numbers in the first two characters of
// `portno` and `baudrate`); `noticeTime` is how long each of its two notices stays.
PositionTaken retrieveGpsLocation(xbase::Cursor& zlog, const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                                  const xbase::Date& startDate, const std::string& programFolder, app_core::UserIo& io,
                                  std::chrono::milliseconds noticeTime = std::chrono::seconds(1));

// " GPS COORDINATES ADDED " and the start-up date as mm/dd/yyyy, after the notes without their
// trailing blanks.
std::string notesWithPositionAdded(const std::string& notes, const xbase::Date& startDate);

}  // namespace calllog
