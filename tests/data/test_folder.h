// A scratch folder per test, removed afterwards, with small file helpers.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_io {

struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& tag = "cw") {
    // The counter separates folders within one process and the process id separates test programs
    // running side by side, giving names such as cw_4711_0 and cw_4711_1.
    static int n = 0;
    path = std::filesystem::temp_directory_path() /
           (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    // Process ids get reused, so a folder left by an earlier run could hold the same name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  // A copy would remove the folder while the first object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string str() const { return path.string() + "/"; }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::string sub(const std::string& name) const {
    std::filesystem::create_directories(path / name);
    return (path / name).string() + "/";
  }
  void touch(const std::string& name, const std::string& content = "x") const {
    std::ofstream(path / name, std::ios::binary) << content;
  }
  bool has(const std::string& name) const { return std::filesystem::exists(path / name); }
};

}  // namespace testing_io
