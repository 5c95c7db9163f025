// A data folder with the log and its counter, and a program folder whose geocoding configuration
// names the local HTTPS server, for the batch geocoding and the picture import.
#pragma once
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scripted_io.h"
#include "support/table_helpers.h"
#include "geo/geocoding_config.h"
#include "support/https_server.h"
#include "support/temp_folder.h"

namespace geotest {

inline const std::string kTestKey = "KEYtest-0123456789_abcdefghijklmnopqrstu";

struct GeoLogFolder {
  testsupport::TempFolder program{"cw_geoprog"}, data{"cw_geodata"};
  testing_io::ScriptedIo io;

  explicit GeoLogFolder(const std::vector<th::RowSpec>& calls = {}, const std::string& counter = "1000") {
    th::makeCatalogueTable(data.str(), "zlog", calls);
    th::makeCatalogueTable(data.str(), "znumber", {{{{"logno", th::S(counter)}, {"lstwonum", th::S("1")}}}});
  }
  void configure(const LocalHttpsServer& server) {
    program.touch(geo::kGeocodingConfigFile,
                  "host = " + server.host() + "\nkey = " + kTestKey + "\ncafile = " + server.certificate() + "\n");
    ::chmod(program.file(geo::kGeocodingConfigFile).c_str(), 0600);
  }
  std::string zlogPath() const { return data::joinPath(data.str(), data::table("zlog").fileName()); }
  std::vector<std::string> column(const std::string& field) const { return th::column(zlogPath(), field); }
  // Files of the two folders, other than its own configuration, that hold the access key.
  std::vector<std::string> filesHoldingTheKey() const {
    std::vector<std::string> found;
    for (const auto* folder : {&program, &data})
      for (const auto& e : std::filesystem::recursive_directory_iterator(folder->fs())) {
        if (!e.is_regular_file() || e.path().filename() == geo::kGeocodingConfigFile) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(kTestKey) != std::string::npos) found.push_back(e.path().string());
      }
    return found;
  }
};

// A test with the local server answering one address for a folder of type `Folder`.
template <typename Folder>
class AnsweringServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
    f.configure(server);
    server.answer(okAnswer("120 County Road 5, Springfield, OH, USA"));
  }
  LocalHttpsServer server;
  Folder f;
};

}  // namespace geotest
