// Temporary file, fsync, rename, fsync of the folder.
#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace shell {

// Writes the text under a mkstemp name beside the target, since rename cannot cross file systems,
// and renames it only after the data is synced and closed without error. A failure on the way goes
// through `fail`, which removes the temporary file before throwing.
void replaceFile(const std::string& path, const std::string& text, int mode) {
  auto message = [&](const char* what) { return std::string(what) + " " + path + ": " + std::strerror(errno); };
  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error(message("Cannot write"));
  if (mode < 0) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      mode = int(st.st_mode & 07777);
    } else {
      // The umask can only be read by setting it, so the second call puts it back; a mask of 022
      // gives 0644.
      mode_t mask = ::umask(0);
      ::umask(mask);
      mode = int(0666 & ~mask);
    }
  }
  auto fail = [&](const char* what) {
    // Built first, because close and unlink may change errno.
    std::string msg = message(what);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(msg);
  };
  // mkstemp creates the file as 0600 whatever mode is wanted.
  if (::fchmod(fd, mode_t(mode)) != 0) fail("Cannot write");
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("Cannot write");
    done += size_t(n);
  }
  if (::fsync(fd) != 0) fail("Cannot write");
  int rc = ::close(fd);
  // Keeps `fail` from closing the descriptor a second time.
  fd = -1;
  if (rc != 0) fail("Cannot write");
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("Cannot replace");
  // Make the rename itself durable.
  const size_t slash = path.rfind('/');
  // "a/b" gives "a", "/b" gives "/", and "b" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace shell
