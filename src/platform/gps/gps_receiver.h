// The GPS receiver as the log and road forms use it: a port and a speed, open, a connected test
// that answers 0 when no receiver answers and the port otherwise, the position in decimal
// degrees, close. No Qt here: the programs that take a position see only this; the serial
// receiver (serial_gps_receiver.h) and the tests implement it.
#pragma once
#include <optional>

namespace platform {

class GpsReceiver {
 public:
  virtual ~GpsReceiver() = default;
  virtual void setPort(int port) = 0;
  // The two-character speed code of `gpsdeflt`: 48 for 4800, 96, 19, 38, 57, 11 for 115200.
  virtual void setSpeed(int code) = 0;
  virtual void open() = 0;
  virtual int connected() = 0;
  virtual double latitude() const = 0;
  virtual double longitude() const = 0;
  virtual void close() = 0;
};

// The line speed a code stands for; nothing for a code the receiver does not know.
inline std::optional<int> baudRateForCode(int code) {
  switch (code) {
    case 48: return 4800;
    case 96: return 9600;
    case 19: return 19200;
    case 38: return 38400;
    case 57: return 57600;
    case 11: return 115200;
    default: return std::nullopt;
  }
}

}  // namespace platform
