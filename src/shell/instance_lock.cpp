// The lock file's name and its lock (an open-file-description write lock on its first byte).
#include "shell/instance_lock.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/paths.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace shell {
namespace {

// Builds a lock file name from machine and user, then opens that file and tries to lock its first
// byte. Escaping keeps the name reversible and its parts separable, and `acquire` reports its
// outcome as a state instead of throwing for a file it cannot open or lock.
bool plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string escapeIdentity(std::string_view identity) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : identity) {
    if (plain(c)) {
      out += char(c);
    } else {
      // "_" is not plain either, so it becomes "_5F"; "a.b" becomes "a_2Eb".
      out += '_';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string unescapeIdentity(std::string_view escaped) {
  std::string out;
  for (size_t i = 0; i < escaped.size(); ++i) {
    // An underscore without two upper-case hex digits after it is copied as it stands.
    if (escaped[i] == '_' && i + 2 < escaped.size() && hexValue(escaped[i + 1]) >= 0 &&
        hexValue(escaped[i + 2]) >= 0) {
      out += char(hexValue(escaped[i + 1]) * 16 + hexValue(escaped[i + 2]));
      i += 2;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

std::string lockFileName(std::string_view module, std::string_view machine, std::string_view user) {
  // Module "LOG", machine "pc1" and user "a.b" give "LOGpc1__a_2Eb.dbf".
  return std::string(module) + escapeIdentity(machine) + "__" + escapeIdentity(user) + ".dbf";
}

std::string machineName() {
  // Zero-filled and passed one byte short, so the name ends in a zero even if gethostname cuts it
  // off.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
  return name;
}

// The effective user's account name comes first, then USER, then the bare user number, so the
// result is never empty.
std::string userName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  if (const char* u = std::getenv("USER"); u && *u) return u;
  return std::to_string(::geteuid());
}

InstanceLock InstanceLock::acquire(const std::string& folder, const std::string& fileName) {
  InstanceLock lock;
  lock.path_ = inFolder(folder, fileName);
  try {
    try {
      lock.file_ = xbase::openFile(lock.path_, xbase::OpenMode::ReadWrite);
    } catch (const xbase::XbaseError& e) {
      // Only a missing file leads to creating one; other errors go to the outer handler and give
      // Unavailable.
      if (e.code() != xbase::ErrorCode::NotFound) throw;
      try {
        lock.file_ = xbase::openFile(lock.path_, xbase::OpenMode::CreateNew);
      } catch (const xbase::XbaseError&) {
        // Made by a start that raced this one: open what it made.
        lock.file_ = xbase::openFile(lock.path_, xbase::OpenMode::ReadWrite);
      }
    }
    if (lock.file_->tryLock(0, 1, xbase::LockKind::Exclusive)) {
      lock.state_ = State::Held;
    } else {
      lock.state_ = State::HeldElsewhere;
      // Another run has the lock, so this handle is of no use.
      lock.file_.reset();
    }
  } catch (const std::exception& e) {
    lock.state_ = State::Unavailable;
    lock.problem_ = e.what();
    lock.file_.reset();
  }
  return lock;
}

// Defined here because the header only declares FileHandle, and unique_ptr needs the complete type
// to delete it.
InstanceLock::InstanceLock(InstanceLock&&) noexcept = default;
InstanceLock& InstanceLock::operator=(InstanceLock&&) noexcept = default;
InstanceLock::~InstanceLock() = default;

}  // namespace shell
