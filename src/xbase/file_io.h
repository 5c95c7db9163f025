// The file interface under every table, memo and index file. All locks are POSIX
// open-file-description byte-range locks (F_OFD_SETLK): they belong to one open of a file, so
// they hold between processes and between two opens in one process, vanish when the process
// dies, and become the server's locks on network mounts. Tests wrap FileHandle to inject faults.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace xbase {

enum class OpenMode { ReadOnly, ReadWrite, CreateReadWrite /* create or truncate */, CreateNew };
enum class LockKind { Shared, Exclusive };

class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to n bytes at offset; returns bytes read (short at end of file). Throws on error.
  virtual size_t readAt(uint64_t offset, void* buf, size_t n) = 0;
  // Writes all n bytes at offset or throws.
  virtual void writeAt(uint64_t offset, const void* buf, size_t n) = 0;
  virtual uint64_t size() = 0;
  virtual void truncate(uint64_t size) = 0;
  virtual void sync() = 0;
  // Starts writing the range to the disk without waiting, so a later sync has less to wait for;
  // a hint only: it changes nothing that a read sees.
  virtual void startWriteback(uint64_t offset, uint64_t length) {
    (void)offset;
    (void)length;
  }
  // Non-blocking attempt; false when another open holds a conflicting lock.
  virtual bool tryLock(uint64_t offset, uint64_t length, LockKind kind) = 0;
  virtual void unlock(uint64_t offset, uint64_t length) = 0;
  virtual const std::string& path() const = 0;
  // The file's first n bytes mapped read-only and shared, so a reader sees what other opens
  // write there without a system call. Null where that cannot hold: a file shorter than n, a
  // network mount (whose cache a mapping would keep stale), a test's wrapper; then use readAt.
  virtual const uint8_t* mapHead(size_t n) {
    (void)n;
    return nullptr;
  }
  // The file's bytes [0, end) mapped read-only, for an open that alone can change the file (the
  // table held exclusively): a read there is a memory access, no system call. The mapping
  // follows the file's growth: asked again with a larger end after this handle wrote past the
  // last one, it maps the longer file, and pointers given before stay valid until the handle
  // closes. Null where the file is shorter than end or a mapping cannot be trusted: a network
  // mount (whose client cache a mapping would keep stale), a test's wrapper; then use readAt.
  // Only for exclusive opens: a file another open may shrink or replace would leave the mapping
  // stale or fault on pages past its new end.
  virtual const uint8_t* mapRead(uint64_t end) {
    (void)end;
    return nullptr;
  }
};

std::unique_ptr<FileHandle> openFile(const std::string& path, OpenMode mode);

// The system calls the file handles of this thread have made so far (reads, writes, locks,
// sizes, opens): tests count them to show that cached work stays off the file.
uint64_t fileCallsMade();

// Retries tryLock until it succeeds or the timeout runs out (polling with a short back-off).
bool lockWithTimeout(FileHandle& f, uint64_t offset, uint64_t length, LockKind kind,
                     std::chrono::milliseconds timeout);

// Reads exactly n bytes or throws a Corrupt error naming what was being read.
void readExact(FileHandle& f, uint64_t offset, void* buf, size_t n, const char* what);

// A work file of this process in the temporary folder, named from `stem`, read and written
// through the handle only: it is gone from the folder as soon as it is open, so nothing is left
// behind however the process ends.
std::unique_ptr<FileHandle> openScratchFile(const std::string& stem);

bool fileExists(const std::string& path);
// Finds `name` in `folder` regardless of letter case (a folder copied from Windows holds
// ZLOG.DBF). Returns the full path of the existing file, or "" when there is none.
std::string findFileNoCase(const std::string& folder, const std::string& name);
// Copies the bytes of `from` into `to` (created or truncated); `durable`: synced before returning.
void copyFileContents(const std::string& from, const std::string& to, bool durable);
// Writes via a temporary beside the target, fsyncs and renames, so the target is never half-written.
void atomicReplace(const std::string& tempPath, const std::string& targetPath);
// Renames a file (false, errno set, on failure) and deletes one (a missing file is no failure):
// every rename and deletion of table files goes through these two, so the crash seam sees them.
bool renameFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);

// Crash seam for tests: once armed with k > 0, the process kills itself (SIGKILL) right after its
// k-th write, resize, lock, unlock, rename or deletion through this layer; 0 disarms it. Arming
// also restarts the count that fileCallsCounted() returns, so a test can learn how many such
// calls an operation makes and then stop it after each one.
void killAfterFileCalls(long k);
long fileCallsCounted();

}  // namespace xbase
