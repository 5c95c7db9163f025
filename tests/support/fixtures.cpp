/*
 * Resolves fixture names against the CALLWARD_FIXTURES folder and copies a table with its
 * companion files, passing each name through the check that the file exists.
 */
#include "fixtures.h"

#include <filesystem>
#include <stdexcept>

#include "files.h"

namespace fs = std::filesystem;

namespace testsupport {

std::string fixturePath(const std::string& relative) {
  std::string path = std::string(CALLWARD_FIXTURES) + "/" + relative;
  if (!fs::is_regular_file(path))
    throw std::runtime_error("Test fixture " + path + " is missing (the fixtures live in tests/fixtures/)");
  return path;
}

std::string peerFixture(const std::string& name) { return fixturePath("xbase-peer/" + name); }

std::string copyPeerTable(const std::string& table, const std::string& folder) {
  for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
    std::string from = std::string(CALLWARD_FIXTURES) + "/xbase-peer/" + table + ext;
    // Only .fpt and .cdx may be absent; a missing .dbf goes on to peerFixture, which throws with
    // its path.
    if (ext != std::string(".dbf") && !fs::exists(from)) continue;  // a table without memo or index
    copyFile(peerFixture(table + ext), folder + "/" + table + ext);
  }
  return folder + "/" + table + ".dbf";
}

}  // namespace testsupport
