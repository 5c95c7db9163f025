/*
 * Tests whether a TCP connection to a destination can be made. isReachable splits host from port,
 * resolves the name and tries the addresses in turn until one connects; all of them share one
 * deadline, so with 10 seconds given and 4 used by the first, the second has 6.
 */
#include "geo/reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace geo {
namespace {

// One address tried within what is left of the time.
bool connects(const addrinfo& a, std::chrono::steady_clock::time_point deadline) {
  // Non-blocking, so that connect returns at once and the wait is left to poll, which can be
  // limited.
  int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return false;
  bool ok = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0;
  if (!ok && errno == EINPROGRESS) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLOUT, 0};
    // A negative time-out would make poll wait without end, hence the test for time left.
    if (left.count() > 0 && ::poll(&p, 1, int(left.count())) == 1) {
      int error = 0;
      socklen_t n = sizeof error;
      // A refused connection also wakes poll; only SO_ERROR tells it from success.
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) == 0 && error == 0;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool isReachable(const std::string& destination, long timeoutSeconds) {
  std::string host = destination, port = "443";
  size_t colon = destination.rfind(':');
  size_t bracket = destination.rfind(']');
  // A colon inside brackets belongs to the address: "[::1]" keeps port 443, "[::1]:8443" gives
  // 8443.
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    host = destination.substr(0, colon);
    port = destination.substr(colon + 1);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0) return false;
  bool ok = false;
  for (addrinfo* a = list; a && !ok; a = a->ai_next) ok = connects(*a, deadline);
  ::freeaddrinfo(list);
  return ok;
}

}  // namespace geo
