/*
 * Makes a uniquely named folder when the object is built and deletes it with its contents when the
 * object goes, with the methods' names resolved beneath it; picturePath works apart from this, in
 * the build tree.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

std::string currentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  // A parameterised test's name holds slashes, which would read as folder levels:
  // "Modes/TwoSessions.X/Row" becomes "Modes_TwoSessions.X_Row".
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return name;
}

}  // namespace

TempFolder::TempFolder(const std::string& tag) {
  std::string base = (fs::temp_directory_path() / ((tag.empty() ? currentTestName() : tag) + "-XXXXXX")).string();
  // mkdtemp writes the chosen letters over the six X's, so it needs a writable copy ending in a
  // null.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("Could not make a temporary folder " + base);
  path_ = buf.data();
}

TempFolder::~TempFolder() {
  // With an error code given, a failed removal is not thrown out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempFolder::sub(const std::string& name) const {
  fs::create_directories(fs::path(path_) / name);
  return file(name) + "/";
}

void TempFolder::touch(const std::string& name, const std::string& content) const {
  std::ofstream(fs::path(path_) / name, std::ios::binary) << content;
}

std::string picturePath(const std::string& name) {
  const fs::path folder = fs::path(CALLWARD_BINARY_DIR) / "test-pictures";
  fs::create_directories(folder);
  fs::remove(folder / name);
  return (folder / name).string();
}

bool TempFolder::has(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

}  // namespace testsupport
