/*
 * Puts positioned reads and writes, byte-range locks and read-only mappings of a POSIX file behind
 * FileHandle, and adds helpers to copy, find, rename and replace files. openFile creates the
 * handles, and the other helpers that need an open file go through it. Failures of opening,
 * reading, writing, resizing or syncing are thrown as XbaseError, while hints, unlocks and
 * removals ignore theirs. Two counts run alongside: callsMade tallies system calls per thread, and
 * crashSeam counts finished changes and lock attempts across the process and can kill it after a
 * chosen one.
 */
#include "xbase/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <algorithm>

#include "xbase/error.h"

namespace xbase {
namespace {

// Zero or less means disarmed; killAfterFileCalls sets it.
std::atomic<long> killCountdown{0};
std::atomic<long> callsCounted{0};
// One per thread, so fileCallsMade reports only the calling thread's work and needs no atomics.
thread_local uint64_t callsMade = 0;

// Called after every counted call has done its work.
void crashSeam() {
  callsCounted.fetch_add(1, std::memory_order_relaxed);
  // The load keeps a disarmed countdown from being decremented. fetch_sub returns the value before
  // it, so just one thread sees the 1: set to 3, the third call dies after its work is done.
  // SIGKILL cannot be caught, so no destructor or buffer flush runs.
  if (killCountdown.load(std::memory_order_relaxed) > 0 && killCountdown.fetch_sub(1) == 1) ::raise(SIGKILL);
}

// Reads errno, so it has to run before any other call that could change it.
std::string sysError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Owns the descriptor and its mappings. The mapping fields change without a lock, so threads
// sharing one handle must take turns in mapRead, mapHead and truncate.
class PosixFile final : public FileHandle {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // Ends the life of each pointer that mapRead and mapHead returned, those into retired mappings
  // included.
  ~PosixFile() override {
    if (map_) ::munmap(map_, mapLength_);
    if (read_.base) ::munmap(read_.base, read_.length);
    for (const Mapping& m : retired_) ::munmap(m.base, m.length);
    ::close(fd_);
  }

  // pread may deliver less than asked, so it is repeated until n bytes are in. A result below n
  // therefore means the end of the file was reached.
  size_t readAt(uint64_t offset, void* buf, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ++callsMade;
      ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, off_t(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        throw XbaseError(ErrorCode::Io, sysError("Cannot read", path_));
      }
      if (r == 0) break;
      done += size_t(r);
    }
    return done;
  }

  // A failure can come after some pieces are already written; nothing is rolled back. However many
  // pieces it takes, crashSeam counts the write once.
  void writeAt(uint64_t offset, const void* buf, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ++callsMade;
      ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, off_t(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        throw XbaseError(ErrorCode::Io, sysError("Cannot write", path_));
      }
      done += size_t(r);
    }
    crashSeam();
  }

  uint64_t size() override {
    struct stat st;
    ++callsMade;
    if (::fstat(fd_, &st) != 0) throw XbaseError(ErrorCode::Io, sysError("Cannot read the size of", path_));
    return uint64_t(st.st_size);
  }

  void truncate(uint64_t size) override {
    // Pages of the read mapping past the new end would fault: none is handed out again until the
    // file has grown back over them.
    readValid_ = std::min(readValid_, size);
    ++callsMade;
    if (::ftruncate(fd_, off_t(size)) != 0) throw XbaseError(ErrorCode::Io, sysError("Cannot resize", path_));
    crashSeam();
  }

  void sync() override {
    ++callsMade;
    if (::fdatasync(fd_) != 0) throw XbaseError(ErrorCode::Io, sysError("Cannot flush", path_));
  }

  void startWriteback(uint64_t offset, uint64_t length) override {
    ++callsMade;
    ::sync_file_range(fd_, off_t(offset), off_t(length), SYNC_FILE_RANGE_WRITE);  // a hint: a failure is the sync's to report
  }

  bool tryLock(uint64_t offset, uint64_t length, LockKind kind) override {
    struct flock fl{};
    fl.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    // Open-file-description locks belong to this open of the file, not to the process: two handles
    // in one process exclude each other, and closing one does not drop the other's locks. The call
    // does not wait, and l_pid must be 0 for it.
    while ((++callsMade, ::fcntl(fd_, F_OFD_SETLK, &fl)) != 0) {
      if (errno == EINTR) continue;
      // Either code means that someone else holds the range, an ordinary answer and not an error.
      if (errno == EAGAIN || errno == EACCES) {
        crashSeam();
        return false;
      }
      throw XbaseError(ErrorCode::Io, sysError("Cannot lock", path_));
    }
    crashSeam();
    return true;
  }

  void unlock(uint64_t offset, uint64_t length) override {
    struct flock fl{};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    fl.l_pid = 0;
    ++callsMade;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    crashSeam();
  }

  const std::string& path() const override { return path_; }

  // Returns the start of the file, not of a range, with at least `end` bytes readable behind it,
  // or null when they cannot be had this way. An older pointer stays mapped after growth, but a
  // new call is needed to reach bytes past the earlier end.
  const uint8_t* mapRead(uint64_t end) override {
    if (end <= readValid_) [[likely]] return static_cast<const uint8_t*>(read_.base);
    // Refusal is lasting, for an unsuitable file system or a failed mmap. A file that is merely
    // too short gives null below without setting it, so a later call can succeed once it has
    // grown.
    if (readRefused_) return nullptr;
    if (!read_.base) {
      struct statfs fs {};
      ++callsMade;
      if (::fstatfs(fd_, &fs) != 0 || !localFileSystem(fs)) {
        readRefused_ = true;
        return nullptr;
      }
    }
    struct stat st {};
    ++callsMade;
    if (::fstat(fd_, &st) != 0 || uint64_t(st.st_size) < end) return nullptr;
    uint64_t size = uint64_t(st.st_size);
    if (size > read_.length) {
      // Mapped with room beyond the end, so appends are read through it until the file passes
      // that room; pages past the file's end are never handed out (they would fault).
      uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
      // Half the size or 16 MiB extra, whichever is more, rounded up to a page. With 4096-byte
      // pages a file of 1000000 bytes gets 17780736, and one of 100 MiB gets 150 MiB.
      uint64_t length = (size + std::max<uint64_t>(size / 2, 16u << 20) + page - 1) / page * page;
      ++callsMade;
      void* m = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd_, 0);
      if (m == MAP_FAILED) {
        readRefused_ = true;
        return nullptr;
      }
      if (read_.base) retired_.push_back(read_);  // its pointers stay valid until the close
      read_ = {m, size_t(length)};
    }
    // Set to the whole size just seen, not only `end`, so later calls within it return at once
    // without a system call.
    readValid_ = size;
    return static_cast<const uint8_t*>(read_.base);
  }

  // Maps once, with the length of the first request; a later call for more gets null.
  const uint8_t* mapHead(size_t n) override {
    if (map_) return mapLength_ >= n ? static_cast<const uint8_t*>(map_) : nullptr;
    if (mapTried_) return nullptr;
    // Set before the checks, so a file too short at the first call is not tried again through this
    // handle.
    mapTried_ = true;
    struct statfs fs {};
    struct stat st {};
    callsMade += 2;
    if (::fstatfs(fd_, &fs) != 0 || !localFileSystem(fs) || ::fstat(fd_, &st) != 0 || uint64_t(st.st_size) < n)
      return nullptr;
    ++callsMade;
    void* m = ::mmap(nullptr, n, PROT_READ, MAP_SHARED, fd_, 0);
    if (m == MAP_FAILED) return nullptr;
    map_ = m;
    mapLength_ = n;
    return static_cast<const uint8_t*>(map_);
  }

 private:
  // Disk and memory file systems, where every open of a file shares one page cache.
  static bool localFileSystem(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0xEF53:      // ext2/3/4
      case 0x58465342:  // xfs
      case 0x9123683E:  // btrfs
      case 0x01021994:  // tmpfs
      case 0x794C7630:  // overlayfs
      case 0xF2F52010:  // f2fs
      case 0x2FC12FC1:  // zfs
        return true;
      default:
        return false;
    }
  }

  int fd_;
  std::string path_;
  void* map_ = nullptr;
  size_t mapLength_ = 0;
  bool mapTried_ = false;
  struct Mapping {
    void* base = nullptr;
    size_t length = 0;
  };
  Mapping read_;                  // mapRead's, of the file as it last grew
  std::vector<Mapping> retired_;  // mappings of the shorter file
  uint64_t readValid_ = 0;        // bytes of read_ known to lie in the file
  bool readRefused_ = false;
};

}  // namespace

std::unique_ptr<FileHandle> openFile(const std::string& path, OpenMode mode) {
  // Keeps the descriptor from leaking into programs started with exec.
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::CreateReadWrite: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  ++callsMade;
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // The code is chosen before sysError builds its text, while errno still belongs to open.
    ErrorCode code = errno == ENOENT ? ErrorCode::NotFound : ErrorCode::Io;
    throw XbaseError(code, sysError("Cannot open", path));
  }
  return std::make_unique<PosixFile>(fd, path);
}

uint64_t fileCallsMade() { return callsMade; }

bool lockWithTimeout(FileHandle& f, uint64_t offset, uint64_t length, LockKind kind,
                     std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    if (f.tryLock(offset, length, kind)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(5)) pause *= 2;
  }
}

// Running out of file is reported as Corrupt, unlike a failing read, which readAt throws as Io.
void readExact(FileHandle& f, uint64_t offset, void* buf, size_t n, const char* what) {
  if (f.readAt(offset, buf, n) != n)
    throw XbaseError(ErrorCode::Corrupt, std::string(what) + " of " + f.path() + " is cut short");
}

// The name is removed as soon as the file is open, so the space is given back when the handle
// closes, even if the process dies. path() still returns that name, but it no longer leads to the
// file.
std::unique_ptr<FileHandle> openScratchFile(const std::string& stem) {
  static std::atomic<unsigned> serial{0};
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  std::string path = folder + "/" + stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  auto f = openFile(path, OpenMode::CreateNew);
  ::unlink(path.c_str());
  return f;
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string findFileNoCase(const std::string& folder, const std::string& name) {
  std::string dir = folder.empty() ? "." : folder;
  std::string sep = (dir.back() == '/') ? "" : "/";
  // An exact match wins and saves reading the folder. Otherwise the first entry in readdir's order
  // is taken, which is not sorted, so names differing only in case have no fixed winner.
  if (fileExists(dir + sep + name)) return dir + sep + name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = dir + sep + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The two paths must name different files, because opening the target empties it before the first
// read.
void copyFileContents(const std::string& from, const std::string& to, bool durable) {
  auto src = openFile(from, OpenMode::ReadOnly);
  auto dst = openFile(to, OpenMode::CreateReadWrite);
  std::string chunk(1 << 20, '\0');
  for (uint64_t off = 0;; off += chunk.size()) {
    size_t n = src->readAt(off, chunk.data(), chunk.size());
    if (n) dst->writeAt(off, chunk.data(), n);
    // A short read marks the end. A file of exactly 1 MiB takes a second read, which returns 0
    // bytes and writes nothing.
    if (n < chunk.size()) break;
  }
  if (durable) dst->sync();
}

bool renameFile(const std::string& from, const std::string& to) {
  bool ok = ::rename(from.c_str(), to.c_str()) == 0;
  // crashSeam must not disturb errno, since atomicReplace builds its message from it after a
  // failed rename.
  int saved = errno;
  crashSeam();
  errno = saved;
  return ok;
}

void removeFile(const std::string& path) {
  ::unlink(path.c_str());
  crashSeam();
}

void killAfterFileCalls(long k) {
  callsCounted.store(0);
  killCountdown.store(k);
}

long fileCallsCounted() { return callsCounted.load(); }

// Syncs the folder but not the file's contents, so the caller has to sync the temporary file first
// for the new data to survive a power loss. Both paths must be on one file system, or rename
// fails.
void atomicReplace(const std::string& tempPath, const std::string& targetPath) {
  if (!renameFile(tempPath, targetPath))
    throw XbaseError(ErrorCode::Io, sysError("Cannot replace", targetPath));
  std::string dir = targetPath.substr(0, targetPath.find_last_of('/') == std::string::npos
                                             ? 0 : targetPath.find_last_of('/'));
  // The rename is a change to the folder, so the folder is what gets flushed. By now the target is
  // already replaced, and a folder that cannot be opened is passed over without an error.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace xbase
