// The single-instance lock: one lock file per machine and user in the program folder, held open
// with an exclusive lock for the whole run. The lock belongs to the open file, so it goes with
// the process however the process ends, and a file left behind never blocks the next start.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace xbase {
class FileHandle;
}

namespace shell {

// Every byte outside letters, digits and "-" becomes "_" and two upper-case hex digits, so any
// identity gives a valid file name and different identities give different names.
std::string escapeIdentity(std::string_view identity);
std::string unescapeIdentity(std::string_view escaped);  // the reverse

// "LOG" + machine + "__" + user + ".dbf", each part escaped; "__" never comes out of escaping,
// so the two parts stay apart.
std::string lockFileName(std::string_view module, std::string_view machine, std::string_view user);

// This workstation: the host name and the logged-on user's name.
std::string machineName();
std::string userName();

class InstanceLock {
 public:
  enum class State {
    Held,         // this run holds the lock
    HeldElsewhere,  // another run of the same machine and user holds it
    Unavailable,  // the file could not be made or locked: the run goes on without a lock
  };
  // Takes the lock file `fileName` in `folderPrefix` (empty: the current folder).
  static InstanceLock acquire(const std::string& folderPrefix, const std::string& fileName);

  InstanceLock(InstanceLock&&) noexcept;
  InstanceLock& operator=(InstanceLock&&) noexcept;
  ~InstanceLock();  // a run keeps its lock to the end; tests let it go here

  State state() const { return state_; }
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }  // why Unavailable

 private:
  InstanceLock() = default;
  State state_ = State::Unavailable;
  std::string path_;
  std::string problem_;
  std::unique_ptr<xbase::FileHandle> file_;
};

}  // namespace shell
