/*
 * Turns a port number into a device name, first from the setting's list, then by counting the
 * serial ports found.
 */
#include "platform/gps/gps_devices.h"

#include <algorithm>
#include <sstream>

namespace platform {

std::string gpsDeviceForPort(int port, const std::string& deviceSetting, std::vector<SerialPortEntry> available) {
  if (port < 1) return {};
  std::istringstream in(deviceSetting);
  std::string entry;
  for (int n = 1; std::getline(in, entry, ';'); ++n) {
    if (n != port) continue;
    size_t a = entry.find_first_not_of(" \t"), b = entry.find_last_not_of(" \t");
    if (a != std::string::npos) return entry.substr(a, b - a + 1);
    // A blank entry falls through to the ports found.
    break;
  }
  std::sort(available.begin(), available.end(), [](const auto& x, const auto& y) { return x.device < y.device; });
  // Counting restarts for the second group: with ttyUSB0, ttyS0 and ttyS1, port 2 is ttyS1.
  for (bool usb : {true, false}) {
    int n = 0;
    for (const auto& p : available)
      if (p.usb == usb && ++n == port) return p.device;
  }
  return {};
}

}  // namespace platform
