// A GPS receiver played by a test on a pseudo-terminal: while it lives it sends an RMC and a GGA
// fix at 41.5, -81.76 every 100 ms (with good or bad checksums), or stays silent.
#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace gpstest {

// "$body*hh\r\n" with the checksum of the body, or a wrong one.
std::string sentence(const std::string& body, bool goodChecksum = true);

class PtyReceiver {
 public:
  explicit PtyReceiver(bool goodChecksum, bool sends = true);
  ~PtyReceiver();
  PtyReceiver(const PtyReceiver&) = delete;
  PtyReceiver& operator=(const PtyReceiver&) = delete;
  const std::string& device() const { return device_; }  // empty when no pseudo-terminal could be had

 private:
  int master_ = -1, slave_ = -1;
  std::string device_;
  std::atomic<bool> running_{true};
  std::thread writer_;
};

}  // namespace gpstest
