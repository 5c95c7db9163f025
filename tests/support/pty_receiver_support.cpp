/*
 * Plays a GPS receiver on a pseudo-terminal: a thread writes NMEA sentences to the master side,
 * and device() names the slave side, where a program reads them.
 */
#include "support/pty_receiver.h"

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace gpstest {

std::string sentence(const std::string& body, bool goodChecksum) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  // Flipping fixed bits always changes the sum, so the checksum is sure to be wrong.
  if (!goodChecksum) sum ^= 0x5A;
  char hex[8];
  std::snprintf(hex, sizeof hex, "*%02X\r\n", sum);
  return "$" + body + hex;
}

PtyReceiver::PtyReceiver(bool goodChecksum, bool sends) {
  char name[128] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
  device_ = name;
  if (!sends) return;
  writer_ = std::thread([this, goodChecksum] {
    for (int second = 10; running_; ++second) {
      char t[16];
      // The seconds wrap at 60: 123559.00 is followed by 123500.00.
      std::snprintf(t, sizeof t, "1235%02d.00", second % 60);
      std::string fix = sentence(std::string("GPRMC,") + t + ",A,4130.0000,N,08145.6000,W,0.0,0.0,271226,,,A", goodChecksum) +
                        sentence(std::string("GPGGA,") + t + ",4130.0000,N,08145.6000,W,1,08,0.9,200.0,M,-34.0,M,,", goodChecksum);
      (void)!::write(master_, fix.data(), fix.size());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

PtyReceiver::~PtyReceiver() {
  running_ = false;
  // Joined before the descriptors close, so the thread never writes to a closed one.
  if (writer_.joinable()) writer_.join();
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

}  // namespace gpstest
