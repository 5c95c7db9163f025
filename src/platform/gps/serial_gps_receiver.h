// The GPS receiver on a serial port: NMEA sentences read through Qt Positioning's NMEA source
// (checksums checked there), the first valid position within the listening time answering the
// connected test. Qt, but no widgets.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/gps/gps_receiver.h"

class QSerialPort;

namespace platform {

class SerialGpsReceiver : public GpsReceiver {
 public:
  // `deviceSetting`: the setting `cfgpsdev` (gps_devices.h).
  explicit SerialGpsReceiver(std::string deviceSetting,
                             std::chrono::milliseconds listenTime = std::chrono::seconds(5));
  ~SerialGpsReceiver() override;

  void setPort(int port) override { port_ = port; }
  void setSpeed(int code) override { speedCode_ = code; }
  void open() override;
  int connected() override;
  double latitude() const override { return latitude_; }
  double longitude() const override { return longitude_; }
  void close() override;

  const std::string& device() const { return device_; }  // the device the port named at open

 private:
  std::string deviceSetting_;
  std::chrono::milliseconds listenTime_;
  int port_ = 0;
  int speedCode_ = 0;
  std::string device_;
  std::unique_ptr<QSerialPort> serial_;
  double latitude_ = 0, longitude_ = 0;
};

}  // namespace platform
