// A scratch folder per test under the system's temporary folder, unique across the test
// processes ctest runs side by side, and removed with everything in it afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

class TempFolder {
 public:
  // `tag` starts the folder's name, to tell the folders of a failed run apart; by default the
  // running test's name.
  explicit TempFolder(const std::string& tag = {});
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }    // no separator at the end
  std::string str() const { return path_ + "/"; }      // as a folder prefix
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::filesystem::path fs() const { return path_; }
  std::string sub(const std::string& name) const;       // made when missing; a prefix ending in "/"
  void touch(const std::string& name, const std::string& content = "x") const;
  bool has(const std::string& name) const;

 private:
  std::string path_;
};

// Where a test leaves a picture for a person to look at, kept after the run:
// BUILD/test-pictures/NAME (the folder is made, a picture of an earlier run removed).
std::string picturePath(const std::string& name);

}  // namespace testsupport
