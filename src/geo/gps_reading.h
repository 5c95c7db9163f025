// One reading of the GPS receiver as the log and road forms take it: the port and speed from
// the first record of `gpsdeflt` (the numbers in the first two characters of `portno` and
// `baudrate`), the connected test, the two notices and the position. The receiver is closed
// afterwards whether or not it answered. Also the note a captured position adds to a record.
#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
}
namespace platform {
class GpsReceiver;
}

namespace geo {

struct GpsFix {
  double latitude = 0;
  double longitude = 0;
};

// Nothing when no receiver answers: the user has been told the port and to check the system
// variables (a message that waits for a key). Otherwise "GPS Receiver detected on port ..." and
// the position each stay `noticeTime`.
std::optional<GpsFix> readGpsReceiver(const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                                      app_core::UserIo& io,
                                      std::chrono::milliseconds noticeTime = std::chrono::seconds(1));

// The notes without their trailing blanks, `words` (" GPS COORDINATES ADDED ") and the date as
// mm/dd/yyyy.
std::string notesWithPositionNote(const std::string& notes, const std::string& words, const xbase::Date& date);

}  // namespace geo
