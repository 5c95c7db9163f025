// `reverse1` and `reverse2` on a road section: the end's own fields, the reachability test
// before anything is sent, and a position of 0 asked for like any other.
#include <gtest/gtest.h>

#include "geo/reverse_geocoding.h"
#include "support/geo_log_fixture.h"

using geo::GeocodeResult;
using th::N;
using th::S;

namespace {

// Adds a one-row road table to the log's data folder. The cursor belongs to the derived part and
// is destroyed before the folders of the base.
struct RoadFolder : geotest::GeoLogFolder {
  std::unique_ptr<xbase::Cursor> road;
  explicit RoadFolder(const th::Row& row) {
    road = xbase::Cursor::open(th::makeCatalogueTable(data.str(), "rdmast", {{row}}), "rdmast");
    road->first();
  }
  std::string field(const char* name) const { return xbase::rtrim(road->text(name).bytes); }
};

}  // namespace

TEST(RoadGeocoding, EachEndWritesItsAddressAndFillsOnlyBlankFields) {
  geotest::LocalHttpsServer server;
  if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
  server.answer(geotest::okAnswer("120 County Road 5, Springfield, OH, USA"));
  struct Case {
    const char* what;
    bool from;
    double lat, lon;
    std::string destination;  // empty: the service's host, which listens
    size_t requests;
    const char* query;        // the latlng sent
  };
  // Position 0,0 is sent as 0.000000,0.000000, where `revgpsf` would send nothing. In the last
  // case the service listens but the destination does not, so no request is made.
  const Case cases[] = {
      {"FROM", true, 41.5, -83.1234567, "", 1, "latlng=41.500000,-83.123457&"},
      {"TO at 0,0", false, 0, 0, "", 1, "latlng=0.000000,0.000000&"},
      {"FROM unreachable", true, 41.5, -83.5, "127.0.0.1:1", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the tested end gets coordinates, but both ends start with an address, so a write to the
    // wrong end would show.
    RoadFolder f({{c.from ? "latitude1" : "latitude2", N(c.lat)}, {c.from ? "longitude1" : "longitude2", N(c.lon)},
                  {"roadname", S("MAIN ST")}, {"address", S("OLD FROM")}, {"address2", S("OLD TO")}});
    f.configure(server);
    // Replaces the configuration just written by one that names a destination.
    if (!c.destination.empty())
      f.program.touch(geo::kGeocodingConfigFile, "host = " + server.host() + "\nkey = k\ncafile = " + server.certificate() +
                                                     "\ndestination = " + c.destination + "\n");
    const size_t before = server.requests().size();
    const GeocodeResult r = c.from ? geo::reverse1(*f.road, f.program.str()) : geo::reverse2(*f.road, f.program.str());
    // Has to stop the case on a mismatch, because `back()` below needs at least one request.
    ASSERT_EQ(server.requests().size() - before, c.requests);
    EXPECT_EQ(r, c.requests ? GeocodeResult::Written : GeocodeResult::Left);
    if (c.requests) {
      EXPECT_NE(server.requests().back().target.find(c.query), std::string::npos);
    }
    // The end that was not asked must keep its old address, and so must both ends when nothing was
    // sent.
    const std::string written = c.requests ? "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA" : "";
    EXPECT_EQ(f.field("address"), c.from && c.requests ? written : "OLD FROM");
    EXPECT_EQ(f.field("address2"), !c.from && c.requests ? written : "OLD TO");
    EXPECT_EQ(f.field("roadname"), "MAIN ST");  // filled: kept
    // The location was blank and takes the text before the first comma. `fromloc` belongs to
    // `reverse1` and `toloc` to `reverse2`; the other one stays blank.
    EXPECT_EQ(f.field("fromloc"), c.from && c.requests ? "120 COUNTY ROAD 5" : "");
    EXPECT_EQ(f.field("toloc"), !c.from && c.requests ? "120 COUNTY ROAD 5" : "");
  }
}
