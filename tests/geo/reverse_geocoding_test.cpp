// Reverse geocoding against a local HTTPS server: the request's exact query, the answer's
// address in the record, every failure leaving the record, and the key kept out of sight.
#include "geo/reverse_geocoding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/table_helpers.h"
#include "support/temp_folder.h"
#include "geo/geocode_answer.h"
#include "geo/geocode_request.h"
#include "support/https_server.h"

using geo::GeocodeResult;
using th::N;
using th::S;

namespace {

// Only letters, digits, "-" and "_", none of which a URL escapes, so the same text can be searched
// for in the request, the output and the files.
const std::string kKey = "KEYtest-0123456789_abcdefghijklmnopqrstu";

// One call record in a table of its own, with the configuration in a separate program folder. The
// cursor is declared after the folders and is therefore destroyed before them.
struct GeoFolder {
  testsupport::TempFolder program{"cw_geoprog"}, data{"cw_geodata"};
  std::unique_ptr<xbase::Cursor> zlog;

  explicit GeoFolder(const th::Row& call) {
    std::string path = th::makeCatalogueTable(data.str(), "zlog", {{call}});
    zlog = xbase::Cursor::open(path, "zlog");
    // With table buffering, changes wait in the cursor until `commit()`. `field` reads through the
    // same cursor and so sees them before that.
    zlog->setBuffering(xbase::Buffering::Table);
    zlog->first();
  }
  // The timeout is in seconds. An empty `caFile` leaves the system's own authorities to judge the
  // certificate.
  void configure(const std::string& host, const std::string& caFile, int timeout = 10) {
    program.touch(geo::kGeocodingConfigFile, "# geocoding service\nhost = " + host + "\nkey = " + kKey +
                                                 "\ncafile = " + caFile + "\ntimeout = " + std::to_string(timeout) + "\n");
    ::chmod(program.file(geo::kGeocodingConfigFile).c_str(), 0600);
  }
  // Fields are padded with blanks to their width; trimming makes a blank field compare equal to
  // "".
  std::string field(const char* name) const { return xbase::rtrim(zlog->text(name).bytes); }
};

// The seventh decimal of the longitude shows the rounding to six, -83.123457. The old address
// shows whether a failure touched the record, and the absent road name and location whether they
// were filled.
const th::Row kCall = {{"latitude", N(41.5)}, {"longitude", N(-83.1234567)}, {"address", S("OLD ADDRESS")}};

// Reads the file as raw bytes and in one piece, so binary table files can be searched as well as
// text.
bool fileHolds(const std::filesystem::path& p, const std::string& text) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str().find(text) != std::string::npos;
}

}  // namespace

TEST(GeocodeRequest, CoordinatesHaveSixDecimalsAndAPointWhateverTheLocale) {
  // Null if the locale is not installed; the checks still run, but then without a decimal comma to
  // resist.
  const char* locale = std::setlocale(LC_ALL, "de_DE.UTF-8");
  // 179.9999996 lies nearer to 180 than to 179.999999, so six decimals carry it up to 180.000000.
  for (auto [value, text] : std::vector<std::pair<double, std::string>>{
           {41.5, "41.500000"}, {-83.1234567, "-83.123457"}, {0, "0.000000"}, {179.9999996, "180.000000"}, {-0.5, "-0.500000"}})
    EXPECT_EQ(geo::formatCoordinate(value), text);
  // "&" and "=" in a key must be escaped, or the server would read "a" as the key and "b" as
  // another parameter.
  EXPECT_EQ(geo::requestTarget(41.5, -83.1234567, "a&b=c"), "/maps/api/geocode/xml?latlng=41.500000,-83.123457&key=a%26b%3Dc");
  // The locale belongs to the whole process, so it is put back before other tests run.
  std::setlocale(LC_ALL, "C");
  if (!locale) GTEST_LOG_(INFO) << "no comma locale here; the fixed-point writer ignores the locale anyway";
}

TEST(GeocodeAnswer, StatusAndFirstFormattedAddress) {
  using geo::AnswerKind;
  struct Case {
    std::string xml;
    AnswerKind kind;
    std::string address;
  };
  // NoResult needs the explicit ZERO_RESULTS. An OK without an address, or cut off in the middle
  // of one, is Unusable, as are refusals and anything that is not the expected XML. Entities are
  // resolved in the address: "&#x4E;iles" becomes "Niles".
  const Case cases[] = {
      {geotest::okAnswer("Smith &amp; Sons Rd, &#x4E;iles, OH"), AnswerKind::Address, "Smith & Sons Rd, Niles, OH"},
      {geotest::statusAnswer("ZERO_RESULTS"), AnswerKind::NoResult, ""},
      {geotest::statusAnswer("REQUEST_DENIED"), AnswerKind::Unusable, ""},
      {geotest::statusAnswer("OVER_QUERY_LIMIT"), AnswerKind::Unusable, ""},
      {"<GeocodeResponse><status>OK</status></GeocodeResponse>", AnswerKind::Unusable, ""},
      {"<html><body>Service Unavailable</body></html>", AnswerKind::Unusable, ""},
      {"<GeocodeResponse><status>OK</status><result><formatted_address>cut", AnswerKind::Unusable, ""},
      {"", AnswerKind::Unusable, ""},
  };
  for (const auto& c : cases) {
    auto a = geo::readGeocodeAnswer(c.xml);
    EXPECT_EQ(a.kind, c.kind) << c.xml;
    EXPECT_EQ(a.address, c.address);
  }
}

TEST(GeocodeAddress, TheAddressAndItsPartsFillTheRecord) {
  // `before` is what the record already holds; the last three are the fields expected after
  // writing.
  struct Case {
    std::string address;
    th::Row before;
    std::string stored, road, location;
  };
  // Longer than both target fields. The road name starts after "1234 " and stops at 32 characters,
  // "THE LONGEST ROAD NAME IN THE WHO". The location is the first 30 characters, the last of which
  // is a blank, hence the trimming in the expected value.
  std::string longFirst = "1234 THE LONGEST ROAD NAME IN THE WHOLE COUNTY";
  // The text before the first comma is the location, and the same text without its first word is
  // the road name; a single word serves as both. The first word goes even if it is no number, so
  // "County Road 5" gives "ROAD 5". Without a comma, or with nothing before it, both stay blank.
  // Each "ñ" becomes the single byte D1, and the literals are split there because a following "A"
  // would be read as part of the hex escape.
  const Case cases[] = {
      {"120 County Road 5, Springfield, OH, USA", {}, "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA", "COUNTY ROAD 5", "120 COUNTY ROAD 5"},
      {"Broadway, Springfield", {}, "BROADWAY, SPRINGFIELD", "BROADWAY", "BROADWAY"},
      {"County Road 5, Springfield", {}, "COUNTY ROAD 5, SPRINGFIELD", "ROAD 5", "COUNTY ROAD 5"},
      {"Springfield OH", {}, "SPRINGFIELD OH", "", ""},
      {", Springfield", {}, ", SPRINGFIELD", "", ""},
      {"120 County Road 5, Springfield", {{"rdname", S("KEPT")}, {"location", S("ALSO")}}, "120 COUNTY ROAD 5, SPRINGFIELD",
       "KEPT", "ALSO"},
      {longFirst + ", X", {}, longFirst + ", X", longFirst.substr(5, 32), xbase::rtrim(longFirst.substr(0, 30))},
      {std::string(120, 'a'), {}, std::string(100, 'A'), "", ""},
      {"5 Peña Rd, Niño", {}, "5 PE\xD1" "A RD, NI\xD1O", "PE\xD1" "A RD", "5 PE\xD1" "A RD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    GeoFolder f(c.before);
    // Called directly with the log's field set, so no server or configuration is involved.
    geo::writeAddress(*f.zlog, geo::kLogPosition, c.address);
    EXPECT_EQ(f.field("address"), c.stored);
    EXPECT_EQ(f.field("rdname"), c.road);
    EXPECT_EQ(f.field("location"), c.location);
  }
}

TEST(GeocodingConfig, OwnerOnlyAndAPlainHost) {
  testsupport::TempFolder program("cw_geocfg");
  // Without a configuration file there is no configuration, rather than one with defaults.
  EXPECT_FALSE(geo::loadGeocodingConfig(program.str()));
  program.touch(geo::kGeocodingConfigFile, "host = maps.example.com\nkey = " + kKey + "\n");
  std::string path = program.file(geo::kGeocodingConfigFile);
  ::chmod(path.c_str(), 0644);
  // The file was just made readable by everyone. Loading succeeds all the same and narrows the
  // mode itself, as checked below.
  auto c = geo::loadGeocodingConfig(program.str());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->host, "maps.example.com");
  EXPECT_EQ(c->key, kKey);
  struct stat st{};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // made readable by its owner only
  // A path, a user part, a blank, an empty name or a colon without a port is refused, so the host
  // line can name nothing but a host and an optional port.
  for (const char* host : {"evil.example/x?", "user@host", "host:80/x", "", "host:", "a b"})
    EXPECT_FALSE(geo::parseGeocodingConfig(std::string("host = ") + host + "\nkey = k\n")) << host;
  // An IPv6 address needs its brackets, which separate its own colons from the one before the
  // port.
  EXPECT_TRUE(geo::parseGeocodingConfig("host = [::1]:8443\nkey = k\n"));
  EXPECT_FALSE(geo::parseGeocodingConfig("host = maps.example.com\n"));
}

// googletest builds a new fixture object for each test, so each has its own server and starts with
// an empty list of requests.
class GeocodingService : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
  }
  geotest::LocalHttpsServer server;
};

TEST_F(GeocodingService, TheServerSeesOnlyThePositionAndTheKeyAndItsAddressFillsTheRecord) {
  GeoFolder f(kCall);
  f.configure(server.host(), server.certificate());
  server.answer(geotest::okAnswer("120 County Road 5, Springfield, OH, USA"));
  // Both streams are captured around the one call, so that a key printed by the geocoding itself
  // would be found.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), GeocodeResult::Written);
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/maps/api/geocode/xml?latlng=41.500000,-83.123457&key=" + kKey);
  // The complete list of headers: even a client name would make this fail.
  EXPECT_EQ(seen[0].headers, (std::vector<std::string>{"accept", "host"}));
  EXPECT_EQ(f.field("address"), "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA");
  EXPECT_EQ(f.field("rdname"), "COUNTY ROAD 5");
  EXPECT_EQ(f.field("location"), "120 COUNTY ROAD 5");
  // The key is in no output and no file but its own configuration, the record committed or not.
  f.zlog->commit();
  EXPECT_EQ(out.find(kKey), std::string::npos);
  for (const auto* folder : {&f.program, &f.data})
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder->fs())) {
      // The configuration has to hold the key and is the one file left out of the search.
      if (e.path().filename() == geo::kGeocodingConfigFile) continue;
      EXPECT_FALSE(fileHolds(e.path(), kKey)) << e.path();
    }
}

TEST_F(GeocodingService, FailuresLeaveTheAddressAndNoResultBlanksIt) {
  struct Case {
    const char* what;
    std::string answer;
    GeocodeResult result;
    std::string address;
  };
  // ZERO_RESULTS is a valid answer that the position has no address, so the old one is blanked.
  // The other three say nothing about the position and leave it.
  const Case cases[] = {
      {"a refused key", geotest::statusAnswer("REQUEST_DENIED"), GeocodeResult::Left, "OLD ADDRESS"},
      {"a spent quota", geotest::statusAnswer("OVER_QUERY_LIMIT"), GeocodeResult::Left, "OLD ADDRESS"},
      {"not the expected XML", "<html>Bad Gateway</html>", GeocodeResult::Left, "OLD ADDRESS"},
      {"no result", geotest::statusAnswer("ZERO_RESULTS"), GeocodeResult::Blanked, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GeoFolder f(kCall);
    f.configure(server.host(), server.certificate());
    server.answer(c.answer);
    EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), c.result);
    EXPECT_EQ(f.field("address"), c.address);
    // Road name and location were blank before and stay so, since only a received address fills
    // them.
    EXPECT_EQ(f.field("rdname"), "");
    EXPECT_EQ(f.field("location"), "");
  }
}

TEST_F(GeocodingService, AnUntrustedCertificateATimeOutAndAnOversizedAnswerLeaveTheAddress) {
  server.answer(geotest::okAnswer("120 County Road 5, Springfield, OH, USA"));
  {
    GeoFolder f(kCall);
    // Same server and same answer as would otherwise succeed; only the certificate's authority is
    // missing from the configuration.
    f.configure(server.host(), "");  // the system's authorities do not know the test's certificate
    EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), GeocodeResult::Left);
    EXPECT_EQ(f.field("address"), "OLD ADDRESS");
    EXPECT_TRUE(server.requests().empty());  // nothing was sent over the untrusted connection
  }
  {
    GeoFolder f(kCall);
    auto config = geo::parseGeocodingConfig("host = " + server.host() + "\nkey = k\ncafile = " + server.certificate());
    ASSERT_TRUE(config);
    // The limit is set on the parsed structure. The address alone has 39 characters, and with its
    // surrounding XML the answer exceeds 64 bytes.
    config->maxAnswerBytes = 64;
    EXPECT_EQ(geo::reverseGeocode(*f.zlog, geo::kLogPosition, *config), GeocodeResult::Left);
    EXPECT_EQ(f.field("address"), "OLD ADDRESS");
  }
  {
    GeoFolder f(kCall);
    f.configure(server.host(), server.certificate(), 1);
    // The answer comes after 4 seconds and the client gives up after 1. Ending in under 3
    // therefore shows that the timeout ended the wait, not the answer.
    server.delayAnswers(4);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), GeocodeResult::Left);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(f.field("address"), "OLD ADDRESS");
  }
}

// A plain test without the server fixture, so it also runs where openssl or python3 is absent.
TEST(Geocoding, NoServiceOrNoConfigurationLeavesTheRecord) {
  GeoFolder f(kCall);
  EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), GeocodeResult::Left);  // no configuration
  f.configure("127.0.0.1:1", "");                                          // nobody listens
  EXPECT_EQ(geo::googeof(*f.zlog, f.program.str()), GeocodeResult::Left);
  EXPECT_EQ(f.field("address"), "OLD ADDRESS");
}
