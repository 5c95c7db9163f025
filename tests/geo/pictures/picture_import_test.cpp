// The picture import on JPEGs made by the test: every "*.jpg" of the folder in any letter case
// becomes a numbered call with the settings' defaults, the clock's dates, the picture's path,
// date and position and the note; geocoded through the local HTTPS server only where there is a
// position. Damaged pictures, bad folders and a counter held elsewhere.
#include "geo/pictures/picture_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/tagged_jpeg.h"
#include "geo/geocode_request.h"
#include "support/geo_log_fixture.h"

namespace {

using calllogtest::JpegTags;
using calllogtest::writeTaggedJpeg;

// Each coordinate is three fractions, numerator over denominator. The seconds 46302/1000 are
// 46.302, rounded to 46.30, so the latitude is 40 + 0.43333 + 0.01286 = 40.44619. The longitude is
// 79 + 0.96667 + 0.01556 = 79.98223, made negative by its "W".
const JpegTags kPittsburgh{"2003:11:12 14:02:55", "40/1 26/1 46302/1000", "N", "79/1 58/1 56/1", "W"};
// A date but no position: its records are expected with that date, coordinates of 0, no address
// and no request to the server.
const JpegTags kNoGps{"2026:05:01 10:20:30", "", "", "", ""};

// The pictures lie in a folder apart from the data and program folders, so what a test puts there
// is exactly what the import can list.
struct PictureFolder : geotest::GeoLogFolder {
  testsupport::TempFolder pictures{"cw_pics"};
  // Later than the dates of both sample pictures, so a photo date wrongly raised to it would show
  // as 20261201. The expected records carry it only in the note's text.
  xbase::Date start = xbase::Date::fromYmd(2026, 12, 1);

  // An empty argument stands for the fixture's own picture folder. A test that wants a truly blank
  // folder has to set `folder` on the returned request.
  geo::PictureImportRequest request(std::string folder = {}) const {
    geo::PictureImportRequest r;
    r.folder = folder.empty() ? pictures.path() : folder;  // typed without a final separator
    r.dataFolder = data.str();
    r.programFolder = program.str();
    r.settings = {"NORTHFIELD", "OH", "44067", "NTW", "CLERK"};
    r.startDate = start;
    return r;
  }
  // The folder's own order of its "*.jpg" names, as the import must keep it.
  std::vector<std::string> listed() const {
    // A directory iterator promises no particular order, so expected columns are built from the
    // same listing instead of from sorted names.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(pictures.fs())) {
      // A name shorter than four characters is taken whole, since the unsigned subtraction would
      // wrap around. "four.jpeg" yields "jpeg", which is not ".jpg".
      std::string n = e.path().filename().string(), ext = n.substr(n.size() >= 4 ? n.size() - 4 : 0);
      // The cast matters for names with bytes above 127: std::tolower is undefined for negative
      // values other than EOF.
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".jpg" && !e.is_directory()) names.push_back(n);
    }
    return names;
  }
};

using PictureImport = geotest::AnsweringServerTest<PictureFolder>;

}  // namespace

// Five entries, three of which count: the ".jpeg" name and the directory are passed over. The
// second run over the same folder shows that nothing marks a picture as already imported.
TEST_F(PictureImport, ThreePicturesBecomeThreeNumberedCallsAndTwiceMakesSix) {
  writeTaggedJpeg(f.pictures.file("one.jpg"), kPittsburgh);
  writeTaggedJpeg(f.pictures.file("TWO.JPG"), kNoGps);
  writeTaggedJpeg(f.pictures.file("three.Jpg"), kNoGps);
  writeTaggedJpeg(f.pictures.file("four.jpeg"), kPittsburgh);  // not "*.jpg"
  // The name matches the pattern, so only a check of the entry's type keeps it from becoming a
  // fourth call.
  std::filesystem::create_directory(f.pictures.file("folder.jpg"));
  std::string cwd = std::filesystem::current_path();
  std::vector<std::string> shownPictures;
  auto request = f.request();
  // The callback holds a reference to `shownPictures`, which therefore has to outlive the import.
  request.showPicture = [&](const std::string& p) { shownPictures.push_back(p); };

  auto run = geo::importPictures(request, f.io);
  EXPECT_TRUE(run.started);
  EXPECT_EQ(run.created, 3);
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  // The progress count is padded to 6 characters, one text for each record in the order made.
  EXPECT_EQ(f.io.shown, (std::vector<std::string>{"     1 Records created in Callward File",
                                                  "     2 Records created in Callward File",
                                                  "     3 Records created in Callward File"}));
  // One blank, the count in 5 characters, then the words.
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     3 Callward File Records created"});

  std::vector<std::string> names = f.listed(), paths;
  for (const auto& n : names) paths.push_back(f.pictures.str() + n);
  EXPECT_EQ(f.column("gpspic"), paths);  // the folder's order, a separator added
  EXPECT_EQ(shownPictures, paths);
  EXPECT_EQ(f.column("logno"), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(f.column("city"), std::vector<std::string>(3, "NORTHFIELD"));
  EXPECT_EQ(f.column("twp"), std::vector<std::string>(3, "NTW"));
  EXPECT_EQ(f.column("takeby"), std::vector<std::string>(3, "CLERK"));
  // `date` and `contact` follow the clock, unlike the note below, which follows the request's
  // start date.
  std::string today = xbase::Date::today().dtos();
  EXPECT_EQ(f.column("date"), std::vector<std::string>(3, today));
  EXPECT_EQ(f.column("contact"), std::vector<std::string>(3, today));
  EXPECT_EQ(f.column("gpsnotes"), std::vector<std::string>(3, " GPS COORDINATES ADDED 12/01/2026"));

  // The folder's order is unknown beforehand, so the one picture with a position is looked up by
  // name. A failed search gives index 3, which the assertion stops before the columns are
  // compared.
  size_t one = std::find(names.begin(), names.end(), "one.jpg") - names.begin();
  ASSERT_LT(one, 3u);
  auto gpsdate = f.column("gpsdate"), lat = f.column("latitude"), lon = f.column("longitude"),
       address = f.column("address");
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // The photo's own date, earlier than the start-up date and not raised to it.
    EXPECT_EQ(gpsdate[i], i == one ? "20031112" : "20260501");
    EXPECT_EQ(lat[i], i == one ? "40.44619" : "0");
    EXPECT_EQ(lon[i], i == one ? "-79.98223" : "0");
    EXPECT_EQ(address[i], i == one ? "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA" : "");
  }
  // Only the picture with a position was sent.
  auto seen = server.requests();
  // An assertion rather than an expectation, because the next line reads the first element.
  ASSERT_EQ(seen.size(), 1u);
  // The query always has six decimals, so the stored 40.44619 is sent as 40.446190.
  EXPECT_EQ(seen[0].target, "/maps/api/geocode/xml?latlng=40.446190,-79.982230&key=" + geotest::kTestKey);

  // This time the folder is given with its final separator, and numbering goes on from 1004. The
  // server's list keeps growing, hence two requests in total after both runs.
  EXPECT_EQ(geo::importPictures(f.request(f.pictures.str()), f.io).created, 3);  // no test for pictures made before
  EXPECT_EQ(f.column("logno"), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006"}));
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(f.filesHoldingTheKey().empty());
}

// A picture whose tags cannot be read still gets its numbered record, with the note but no photo
// date. Only a.jpg has a readable position, so the server is asked once for four records.
TEST_F(PictureImport, DamagedPicturesKeepTheirRecordsWithoutAPosition) {
  writeTaggedJpeg(f.pictures.file("a.jpg"), kPittsburgh);
  writeTaggedJpeg(f.pictures.file("b.jpg"), kPittsburgh);
  std::filesystem::resize_file(f.pictures.file("b.jpg"), 40);  // cut inside its tags
  f.pictures.touch("c.jpg", "not a picture at all");
  writeTaggedJpeg(f.pictures.file("d.jpg"), kNoGps);

  EXPECT_EQ(geo::importPictures(f.request(), f.io).created, 4);
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     4 Callward File Records created"});
  auto names = f.listed();
  auto lat = f.column("latitude"), notes = f.column("gpsnotes"), gpsdate = f.column("gpsdate");
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(lat[i], names[i] == "a.jpg" ? "40.44619" : "0");
    EXPECT_EQ(notes[i], " GPS COORDINATES ADDED 12/01/2026");
    // d.jpg is left out here because its tags are whole and give it a date, though no position.
    if (names[i] == "b.jpg" || names[i] == "c.jpg") {
      EXPECT_EQ(gpsdate[i], "");
    }
  }
  EXPECT_EQ(server.requests().size(), 1u);
}

// Two outcomes are kept apart: a folder that cannot be used gives one message and no closing
// count, while a usable folder without pictures gives no message and the closing count 0.
TEST_F(PictureImport, ABlankMissingOrEmptyFolderCreatesNothing) {
  struct Case {
    std::string folder;
    bool message;
  };
  const Case cases[] = {{"", true}, {"   ", true}, {f.pictures.str() + "missing", true}, {f.pictures.str(), false}};
  f.pictures.touch("note.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.folder + "]");
    // A fresh script for each case, so that messages of earlier cases are not counted again.
    testing_io::ScriptedIo io;
    auto request = f.request();
    // Set after `request()`, which would have replaced an empty name by the real picture folder.
    request.folder = c.folder;
    auto run = geo::importPictures(request, io);
    EXPECT_EQ(run.created, 0);
    EXPECT_EQ(io.messages.size(), c.message ? 1u : 0u);
    // A folder that lists no picture still closes with the count 0.
    EXPECT_EQ(io.waited, c.message ? std::vector<std::string>{} : std::vector<std::string>{"     0 Callward File Records created"});
  }
  EXPECT_TRUE(f.column("logno").empty());
  EXPECT_TRUE(server.requests().empty());
}

namespace {

// Takes the counter's record lock in another process when the given progress text is shown.
class LockingIo : public testing_io::ScriptedIo {
 public:
  LockingIo(std::string counterPath, std::string at) : path_(std::move(counterPath)), at_(std::move(at)) {}
  // The base class records the text first, so the list of shown texts stays complete; only then is
  // the lock taken, before the import goes on.
  void show(const std::string& text) override {
    ScriptedIo::show(text);
    if (text != at_) return;
    // A local copy lets the lambda capture the path by value instead of capturing `this`.
    std::string path = path_;
    holder_ = std::make_unique<th::HeldElsewhere>(std::function<bool()>([path] {
      // Static, so the cursor stays open after the lambda returns. An ordinary local would be
      // destroyed at once, before the import could meet the lock.
      static std::unique_ptr<xbase::Cursor> c;
      c = xbase::Cursor::open(path);
      return c->gotoRecord(1) && c->lockRecord();
    }));
  }
  // False if the awaited text never appeared. The test asserts this first, so that it cannot pass
  // or fail for want of a lock.
  bool held() const { return holder_ && holder_->opened(); }

 private:
  std::string path_, at_;
  // Kept as a member so that the holder lives beyond `show` and until this object is destroyed.
  std::unique_ptr<th::HeldElsewhere> holder_;
};

}  // namespace

TEST_F(PictureImport, ACounterGivingNoNumberMakesNoCall) {
  writeTaggedJpeg(f.pictures.file("a.jpg"), kNoGps);
  // A last number of "0" cannot be counted on from. The import then reports the counter and still
  // closes with its count of 0, unlike the case of an unusable folder.
  th::makeCatalogueTable(f.data.str(), "znumber", {{{{"logno", th::S("0")}, {"lstwonum", th::S("1")}}}});
  auto run = geo::importPictures(f.request(), f.io);
  EXPECT_EQ(run.created, 0);
  EXPECT_TRUE(f.column("logno").empty());
  EXPECT_EQ(f.io.waited, (std::vector<std::string>{"The Last Log Number in znumber.dbf gives no next number - Check "
                                                   "System Variables",
                                                   "     0 Callward File Records created"}));
}

TEST_F(PictureImport, ACounterLockedElsewhereStopsTheImportAndKeepsWhatItMade) {
  for (const char* n : {"a.jpg", "b.jpg", "c.jpg"}) writeTaggedJpeg(f.pictures.file(n), kNoGps);
  // The text for record 3 is shown before its number is taken, so locking at that moment lets 1001
  // and 1002 through and stops the third call.
  LockingIo io(data::joinPath(f.data.str(), data::table("znumber").fileName()), geo::importProgressText(3));
  auto run = geo::importPictures(f.request(), io);
  ASSERT_TRUE(io.held());
  EXPECT_TRUE(run.stoppedByLock);
  EXPECT_EQ(run.created, 2);
  EXPECT_EQ(f.column("logno"), (std::vector<std::string>{"1001", "1002"}));  // no blank call left
  EXPECT_EQ(io.waited, (std::vector<std::string>{"The counter logno of znumber is locked by another workstation",
                                                 "     2 Callward File Records created"}));
}
