// Which device a GPS port number names. The setting `cfgpsdev` may list devices in port order,
// separated by ";" ("/dev/ttyUSB1;/dev/ttyS0": port 1 is /dev/ttyUSB1); a port it leaves blank is
// the n-th USB serial adapter, else the n-th other serial port, in the order of their device names.
#pragma once
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kGpsDeviceSetting = "cfgpsdev";

struct SerialPortEntry {
  std::string device;  // "/dev/ttyUSB0"
  bool usb = false;
};

// "" when the port names no device.
std::string gpsDeviceForPort(int port, const std::string& deviceSetting, std::vector<SerialPortEntry> available);

}  // namespace platform
