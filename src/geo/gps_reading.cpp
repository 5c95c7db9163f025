/*
 * Takes one position from the GPS receiver, telling the user how it went, and words the note about
 * it. Port and speed are set before the receiver is opened, and the position is copied out before
 * it is closed.
 */
#include "geo/gps_reading.h"

#include <cctype>
#include <cstdio>

#include "platform/gps/gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/number_text.h"

namespace geo {
namespace {

// The number of the first two characters of a `gpsdeflt` setting ("02", "2 " and " 2" give 2).
int leadingNumber(const std::string& text) {
  // Only two characters count, so "9600" gives 96. A blank is skipped while the number is still 0,
  // any other non-digit ends it, and text without digits gives 0.
  int n = 0;
  for (size_t i = 0; i < text.size() && i < 2; ++i) {
    if (text[i] == ' ' && n == 0) continue;
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

std::string formatted(double v, int width, int decimals) { return xbase::fixedText(v, width, decimals); }

}  // namespace

std::optional<GpsFix> readGpsReceiver(const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                                      app_core::UserIo& io, std::chrono::milliseconds noticeTime) {
  // With the cursor off its records, as in an empty table, port and speed are both 0.
  const bool onRecord = !gpsdeflt.eof() && !gpsdeflt.bof();
  const int port = onRecord ? leadingNumber(gpsdeflt.text("portno").bytes) : 0;
  receiver.setPort(port);
  receiver.setSpeed(onRecord ? leadingNumber(gpsdeflt.text("baudrate").bytes) : 0);
  receiver.open();
  // The number returned is the port named in the notice; 0 means no receiver.
  const int answer = receiver.connected();
  if (answer == 0) {
    // A port opened without a receiver on it is not left held.
    receiver.close();
    io.showAndWait("GPS Receiver not communicating on port " + formatted(port, 8, 0) + " Check System Variables");
    return std::nullopt;
  }
  io.showFor("GPS Receiver detected on port " + formatted(answer, 8, 0), noticeTime);
  const GpsFix fix{receiver.latitude(), receiver.longitude()};
  io.showFor("Latitude " + formatted(fix.latitude, 20, 8) + " Longitude " + formatted(fix.longitude, 20, 8),
             noticeTime);
  io.clear();
  receiver.close();
  return fix;
}

std::string notesWithPositionNote(const std::string& notes, const std::string& words, const xbase::Date& date) {
  int y, m, d;
  date.toYmd(y, m, d);
  char mdy[16];
  std::snprintf(mdy, sizeof mdy, "%02d/%02d/%04d", m, d, y);
  // `words` brings its own blanks on both sides, so empty notes give a text that starts with a
  // blank.
  return xbase::rtrim(notes) + words + mdy;
}

}  // namespace geo
