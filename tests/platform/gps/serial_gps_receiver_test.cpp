// The serial GPS receiver against a receiver played by the test on a pseudo-terminal, and the
// mapping of port numbers and speed codes.
#include "platform/gps/serial_gps_receiver.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/scripted_io.h"
#include "support/table_helpers.h"
#include "support/temp_folder.h"
#include "calllog/position_sources.h"
#include "platform/gps/gps_devices.h"
#include "support/pty_receiver.h"

using gpstest::PtyReceiver;
using platform::SerialGpsReceiver;

namespace {

// Plays a GPS receiver on a pseudo-terminal and checks what SerialGpsReceiver makes of it, alone
// and through retrieveGpsLocation, which puts the position in a log record. connectOn sets port
// and speed before it opens the receiver, and answers the port number when one is heard or 0 when
// none is. It keeps one receiver at a time, so a pointer handed out through its last parameter is
// good only until the next call. The port and speed mappings are checked on made-up port lists,
// without a device.
int connectOn(const std::string& device, int port, int speedCode, SerialGpsReceiver** out = nullptr) {
  static std::unique_ptr<SerialGpsReceiver> keep;
  // Port 2 reads the second entry of the semicolon-separated setting, so the device goes after a
  // leading semicolon; port 1 takes the first entry.
  std::string setting = port == 2 ? ";" + device : device;
  keep = std::make_unique<SerialGpsReceiver>(setting, std::chrono::milliseconds(1500));
  keep->setPort(port);
  keep->setSpeed(speedCode);
  keep->open();
  if (out) *out = keep.get();
  return keep->connected();
}

}  // namespace

TEST(SerialGpsReceiver, AReceiverOnAPseudoTerminalGivesItsPosition) {
  PtyReceiver receiver(true);
  ASSERT_FALSE(receiver.device().empty());
  SerialGpsReceiver* gps = nullptr;
  EXPECT_EQ(connectOn(receiver.device(), 2, 48, &gps), 2);  // the connected test answers the port
  EXPECT_EQ(gps->device(), receiver.device());
  EXPECT_NEAR(gps->latitude(), 41.5, 1e-9);
  EXPECT_NEAR(gps->longitude(), -81.76, 1e-9);
  gps->close();
}

TEST(SerialGpsReceiver, BadChecksumsSilenceAndNoDeviceGiveNoPosition) {
  {
    PtyReceiver receiver(false);
    EXPECT_EQ(connectOn(receiver.device(), 1, 96), 0);
  }
  {
    PtyReceiver silent(true, false);
    EXPECT_EQ(connectOn(silent.device(), 1, 96), 0);
  }
  EXPECT_EQ(connectOn("/dev/no-such-receiver", 1, 48), 0);
  PtyReceiver receiver(true);
  EXPECT_EQ(connectOn(receiver.device(), 1, 47), 0);  // a speed code the receiver does not know
  EXPECT_EQ(connectOn(receiver.device(), 1, 96), 1);  // the same receiver, rightly set
}

TEST(GpsPorts, PortsSpeedsAndDevices) {
  // A speed code is the first two digits of the rate: 19 gives 19200 and 11 gives 115200.
  EXPECT_EQ(platform::baudRateForCode(48), 4800);
  EXPECT_EQ(platform::baudRateForCode(96), 9600);
  EXPECT_EQ(platform::baudRateForCode(19), 19200);
  EXPECT_EQ(platform::baudRateForCode(38), 38400);
  EXPECT_EQ(platform::baudRateForCode(57), 57600);
  EXPECT_EQ(platform::baudRateForCode(11), 115200);
  EXPECT_FALSE(platform::baudRateForCode(0));
  std::vector<platform::SerialPortEntry> ports = {
      {"/dev/ttyS1", false}, {"/dev/ttyUSB1", true}, {"/dev/ttyS0", false}, {"/dev/ttyUSB0", true}};
  // USB ports come first and go by name, not by place in the list: ttyUSB1 is listed earlier, yet
  // port 1 is ttyUSB0.
  EXPECT_EQ(platform::gpsDeviceForPort(1, "", ports), "/dev/ttyUSB0");
  EXPECT_EQ(platform::gpsDeviceForPort(2, "", ports), "/dev/ttyUSB1");
  EXPECT_EQ(platform::gpsDeviceForPort(3, "", {{"/dev/ttyS0", false}, {"/dev/ttyS1", false}, {"/dev/ttyS2", false}}),
            "/dev/ttyS2");
  // With only one USB port, port 2 falls to the second built-in port. Counting USB0, S0 and S1 as
  // one list would have given ttyS0.
  EXPECT_EQ(platform::gpsDeviceForPort(2, "", {{"/dev/ttyUSB0", true}, {"/dev/ttyS0", false}, {"/dev/ttyS1", false}}),
            "/dev/ttyS1");
  // Entry 2 of the setting wins over the detected ports, with the blanks around it cut off.
  EXPECT_EQ(platform::gpsDeviceForPort(2, "/dev/a; /dev/pts/7 ", ports), "/dev/pts/7");
  EXPECT_EQ(platform::gpsDeviceForPort(1, " ;/dev/b", ports), "/dev/ttyUSB0");  // blank entry: the default
  EXPECT_EQ(platform::gpsDeviceForPort(0, "/dev/a", ports), "");
  EXPECT_EQ(platform::gpsDeviceForPort(9, "", ports), "");
}

TEST(SerialGpsReceiver, TheLogTakesTheReceiversPositionOrSaysNoneAnswers) {
  testsupport::TempFolder folder("cw_gpslog");
  std::string zlogPath = th::makeCatalogueTable(folder.str(), "zlog", {{{{"address", th::S("1 OLD RD, X")}}}});
  std::string deflt = th::makeCatalogueTable(folder.str(), "gpsdeflt", {{{{"portno", th::S("1")}, {"baudrate", th::S("4800")}}}});
  auto zlog = xbase::Cursor::open(zlogPath, "zlog");
  zlog->setBuffering(xbase::Buffering::Table);
  zlog->first();
  auto gpsdeflt = th::openRead(deflt);
  gpsdeflt->first();
  const xbase::Date start = xbase::Date::fromYmd(2026, 12, 27);
  {
    // Declared before gps, so the pseudo-terminal outlives the receiver that uses it.
    PtyReceiver silent(true, false);
    SerialGpsReceiver gps(silent.device(), std::chrono::milliseconds(500));
    testing_io::ScriptedIo io;
    EXPECT_EQ(calllog::retrieveGpsLocation(*zlog, *gpsdeflt, gps, start, folder.str(), io, {}),
              calllog::PositionTaken::NoReceiver);
    EXPECT_EQ(io.waited, std::vector<std::string>{"GPS Receiver not communicating on port        1 Check System Variables"});
    // Still 0, so the position checked after the second run can only come from the receiver that
    // answered.
    EXPECT_EQ(zlog->number("latitude"), 0);
  }
  PtyReceiver receiver(true);
  SerialGpsReceiver gps(receiver.device(), std::chrono::milliseconds(3000));
  testing_io::ScriptedIo io;
  EXPECT_EQ(calllog::retrieveGpsLocation(*zlog, *gpsdeflt, gps, start, folder.str(), io, {}), calllog::PositionTaken::Taken);
  // The success text is shown without a wait, unlike the failure text above, which is recorded in
  // waited.
  EXPECT_EQ(io.shown.at(0), "GPS Receiver detected on port        1");
  EXPECT_NEAR(zlog->number("latitude"), 41.5, 1e-8);
  EXPECT_NEAR(zlog->number("longitude"), -81.76, 1e-8);
  EXPECT_EQ(zlog->date("gpsdate"), start);
  EXPECT_EQ(xbase::rtrim(zlog->text("address").bytes), "1 OLD RD, X");  // no geocoding configured: the address stays
}
