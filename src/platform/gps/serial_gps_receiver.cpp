/*
 * Opens the serial device that a port number names and waits on it for a position. The port and
 * speed must be set before open(), which looks up the device and leaves no serial port behind when
 * a step fails. connected() then listens and stores the coordinates that latitude() and
 * longitude() return.
 */
#include "platform/gps/serial_gps_receiver.h"

#include <QEventLoop>
#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>

#include "platform/gps/gps_devices.h"

namespace platform {
namespace {

// A port counts as USB when it reports a vendor identifier.
std::vector<SerialPortEntry> availablePorts() {
  std::vector<SerialPortEntry> out;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    out.push_back({info.systemLocation().toStdString(), info.hasVendorIdentifier()});
  return out;
}

}  // namespace

SerialGpsReceiver::SerialGpsReceiver(std::string deviceSetting, std::chrono::milliseconds listenTime)
    : deviceSetting_(std::move(deviceSetting)), listenTime_(listenTime) {}

SerialGpsReceiver::~SerialGpsReceiver() { close(); }

void SerialGpsReceiver::open() {
  // Lets go of a port opened earlier, so open() can be called again after a change of port or
  // speed.
  close();
  device_ = gpsDeviceForPort(port_, deviceSetting_, availablePorts());
  auto rate = baudRateForCode(speedCode_);
  if (device_.empty() || !rate) return;
  serial_ = std::make_unique<QSerialPort>();
  serial_->setPortName(QString::fromStdString(device_));
  serial_->setBaudRate(*rate);
  serial_->setDataBits(QSerialPort::Data8);
  serial_->setParity(QSerialPort::NoParity);
  serial_->setStopBits(QSerialPort::OneStop);
  serial_->setFlowControl(QSerialPort::NoFlowControl);
  // A null `serial_` is how connected() knows that nothing is open.
  if (!serial_->open(QIODevice::ReadOnly)) serial_.reset();
}

int SerialGpsReceiver::connected() {
  if (!serial_) return 0;
  QNmeaPositionInfoSource source(QNmeaPositionInfoSource::RealTimeMode);
  source.setDevice(serial_.get());
  // A local loop makes the call wait for an answer while events are still handled, so other code
  // of the program can run before it returns.
  QEventLoop loop;
  bool answered = false;
  QObject::connect(&source, &QGeoPositionInfoSource::positionUpdated, &loop, [&](const QGeoPositionInfo& info) {
    QGeoCoordinate c = info.coordinate();
    // Doesn't end the wait; the next position may still be valid.
    if (!c.isValid()) return;  // outside -90..90 and -180..180, or no fix
    latitude_ = c.latitude();
    longitude_ = c.longitude();
    answered = true;
    loop.quit();
  });
  // Ends the wait when no valid position arrives in time. The coordinates then keep their earlier
  // values.
  QTimer::singleShot(int(listenTime_.count()), &loop, &QEventLoop::quit);
  source.startUpdates();
  loop.exec();
  source.stopUpdates();
  return answered ? port_ : 0;
}

void SerialGpsReceiver::close() {
  if (serial_) serial_->close();
  serial_.reset();
}

}  // namespace platform
