// The batch geocoding of the log against a local HTTPS server that counts its requests: exactly
// the calls with both coordinates and no address are sent, in record order, each answer written
// straight to the table; every record shows its progress, and the count is of the records sent.
#include "geo/log_geocoding.h"

#include <gtest/gtest.h>

#include "support/geo_log_fixture.h"
#include "geo/geocode_request.h"

using th::N;
using th::S;

namespace {

class LogGeocoding : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
  }
  geotest::LocalHttpsServer server;
};

std::string latlng(double lat, double lon) {
  return "/maps/api/geocode/xml?latlng=" + geo::formatCoordinate(lat) + "," + geo::formatCoordinate(lon) +
         "&key=" + geotest::kTestKey;
}

}  // namespace

TEST_F(LogGeocoding, SendsExactlyTheCallsWithAPositionAndNoAddress) {
  geotest::GeoLogFolder f({
      {{{"latitude", N(41.1)}, {"longitude", N(-81.1)}}},                               // 1 sent
      {{{"latitude", N(0)}, {"longitude", N(-81.2)}}},                                  // 2 no latitude
      {{{"latitude", N(41.3)}, {"longitude", N(0)}}},                                   // 3 no longitude
      {{{"latitude", N(41.4)}, {"longitude", N(-81.4)}, {"address", S("12 KEPT RD, X")}}},  // 4 has one
      {{{"latitude", N(41.5)}, {"longitude", N(-81.5)}}, true},                         // 5 deleted
      {{{"latitude", N(-33.6)}, {"longitude", N(151.6)}, {"rdname", S("OWN ROAD")}}},   // 6 sent
  });
  f.configure(server);
  server.answer(geotest::okAnswer("120 County Road 5, Springfield, OH, USA"));
  auto run = geo::geocodeLog(f.data.str(), f.program.str(), f.io);
  EXPECT_TRUE(run.opened);
  EXPECT_EQ(run.sent, 2);
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, latlng(41.1, -81.1));
  EXPECT_EQ(seen[1].target, latlng(-33.6, 151.6));
  std::vector<std::string> progress;
  for (unsigned r : {1u, 2u, 3u, 4u, 6u}) progress.push_back(geo::geocodingProgressText(r));
  EXPECT_EQ(f.io.shown, progress);
  EXPECT_EQ(f.io.shown[0], "ATTEMPTING TO REVERSE GEO-CODE CALLWARD RECORD     1");
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     2 Callward Records updated"});
  // Written to the table without a save; a filled road name and a kept address stay.
  std::string a = "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA";
  EXPECT_EQ(f.column("address"), (std::vector<std::string>{a, "", "", "12 KEPT RD, X", a}));
  EXPECT_EQ(f.column("rdname"), (std::vector<std::string>{"COUNTY ROAD 5", "", "", "", "OWN ROAD"}));
  EXPECT_TRUE(f.filesHoldingTheKey().empty());
}

TEST_F(LogGeocoding, AnErrorAnswerWritesNothingCountsAndQualifiesAgain) {
  for (const char* status : {"REQUEST_DENIED", "ZERO_RESULTS"}) {
    SCOPED_TRACE(status);
    geotest::GeoLogFolder f({{{{"latitude", N(41.1)}, {"longitude", N(-81.1)}, {"location", S("HERE")}}},
                             {{{"latitude", N(41.2)}, {"longitude", N(-81.2)}}}});
    f.configure(server);
    server.answer(geotest::statusAnswer(status));
    size_t before = server.requests().size();
    EXPECT_EQ(geo::geocodeLog(f.data.str(), f.program.str(), f.io).sent, 2);
    EXPECT_EQ(f.column("address"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(f.column("location"), (std::vector<std::string>{"HERE", ""}));
    EXPECT_EQ(geo::geocodeLog(f.data.str(), f.program.str(), f.io).sent, 2);  // both sent again
    EXPECT_EQ(server.requests().size() - before, 4u);
    EXPECT_EQ(f.io.waited.back(), "     2 Callward Records updated");
  }
}

TEST_F(LogGeocoding, NoneQualifyingShowsEveryRecordAndTheCountZero) {
  geotest::GeoLogFolder f({{{{"latitude", N(0)}, {"longitude", N(0)}}},
                           {{{"latitude", N(41)}, {"longitude", N(-81)}, {"address", S("SET, X")}}}});
  f.configure(server);
  EXPECT_EQ(geo::geocodeLog(f.data.str(), f.program.str(), f.io).sent, 0);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(f.io.shown.size(), 2u);
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     0 Callward Records updated"});
}

TEST(LogGeocodingWithoutService, AnUnreachableServiceStillCountsAMissingOneAndAMissingLogAreTold) {
  geotest::GeoLogFolder f({{{{"latitude", N(41.1)}, {"longitude", N(-81.1)}}}});
  f.program.touch(geo::kGeocodingConfigFile, "host = 127.0.0.1:1\nkey = k\ntimeout = 2\n");
  EXPECT_EQ(geo::geocodeLog(f.data.str(), f.program.str(), f.io).sent, 1);
  EXPECT_EQ(f.column("address"), std::vector<std::string>{""});

  // Without the service's configuration nothing is sent, and nothing is said to be updated.
  geotest::GeoLogFolder unset({{{{"latitude", N(41.1)}, {"longitude", N(-81.1)}}}});
  EXPECT_EQ(geo::geocodeLog(unset.data.str(), unset.program.str(), unset.io).sent, 0);
  EXPECT_TRUE(unset.io.waited.empty());
  ASSERT_EQ(unset.io.messages.size(), 1u);

  testsupport::TempFolder empty("cw_geonolog");
  testing_io::ScriptedIo io;
  EXPECT_FALSE(geo::geocodeLog(empty.str(), f.program.str(), io).opened);
  EXPECT_EQ(io.messages.size(), 1u);
  EXPECT_TRUE(io.waited.empty());
}
