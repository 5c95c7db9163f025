// `revgpsf`: the reachability test and the zero guard send nothing, and an answer without an
// address leaves the record as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "geo/reachability.h"
#include "geo/reverse_geocoding.h"
#include "support/geo_log_fixture.h"

using geo::GeocodeResult;
using th::N;
using th::S;

namespace {

// Each call of `geocode` builds a new folder and record, while the server and its list of requests
// last for the whole test.
class Revgpsf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
  }
  // The call's record as the picture import leaves it, and the result of one revgpsf on it.
  GeocodeResult geocode(double lat, double lon, const std::string& extraConfig = {}) {
    f = std::make_unique<geotest::GeoLogFolder>(
        std::vector<th::RowSpec>{{{{"latitude", N(lat)}, {"longitude", N(lon)}, {"address", S("OLD, ADDRESS")}}}});
    // `extraConfig` comes last, so a case can add a line such as `destination`. Without one, the
    // server's own host is the destination tested.
    f->program.touch(geo::kGeocodingConfigFile, "host = " + server.host() + "\nkey = k\ncafile = " +
                                                    server.certificate() + "\n" + extraConfig);
    zlog = xbase::Cursor::open(f->zlogPath(), "zlog");
    zlog->first();
    return geo::revgpsf(*zlog, f->program.str());
  }
  geotest::LocalHttpsServer server;
  // Declared before the cursor, so that at the end of a test the cursor is closed before its
  // folder is removed.
  std::unique_ptr<geotest::GeoLogFolder> f;
  std::unique_ptr<xbase::Cursor> zlog;
};

}  // namespace

TEST_F(Revgpsf, SendsOnlyWithBothCoordinatesAndAReachableDestination) {
  server.answer(geotest::okAnswer("5 Main St, Niles, OH"));
  struct Case {
    const char* what;
    double lat, lon;
    std::string config;
    GeocodeResult result;
    size_t requests;
  };
  // One coordinate of 0 is enough to hold the request back. In the third case the service itself
  // is listening, so it is the configured destination that decides.
  const Case cases[] = {
      {"latitude 0", 0, -81.5, "", GeocodeResult::Left, 0},
      {"longitude 0", 41.5, 0, "", GeocodeResult::Left, 0},
      {"destination unreachable", 41.5, -81.5, "destination = 127.0.0.1:1\n", GeocodeResult::Left, 0},
      {"reachable", 41.5, -81.5, "", GeocodeResult::Written, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list of requests grows over the cases, so each is judged by the difference.
    size_t before = server.requests().size();
    EXPECT_EQ(geocode(c.lat, c.lon, c.config), c.result);
    EXPECT_EQ(server.requests().size() - before, c.requests);
    EXPECT_EQ(xbase::rtrim(zlog->text("address").bytes), c.requests ? "5 MAIN ST, NILES, OH" : "OLD, ADDRESS");
  }
}

// ZERO_RESULTS leaves the old address here, whereas `googeof` blanks it for the same answer.
TEST_F(Revgpsf, AnAnswerWithoutAnAddressWritesNothing) {
  for (const char* status : {"ZERO_RESULTS", "REQUEST_DENIED"}) {
    server.answer(geotest::statusAnswer(status));
    EXPECT_EQ(geocode(41.5, -81.5), GeocodeResult::Left) << status;
    EXPECT_EQ(xbase::rtrim(zlog->text("address").bytes), "OLD, ADDRESS") << status;
  }
}

TEST(Reachability, AListeningPortIsReachableAClosedOneIsNot) {
  geotest::LocalHttpsServer server;
  if (!server.running()) GTEST_SKIP() << "no local server";
  // The second argument limits the wait for the connection.
  EXPECT_TRUE(geo::isReachable(server.host(), 5));
  EXPECT_FALSE(geo::isReachable("127.0.0.1:1", 5));
  EXPECT_TRUE(server.requests().empty());  // a connection, never a request
}
