// The log's position from a geocoded photo (its tags read from a JPEG made here) and from a GPS
// receiver: what is written, what is left, and what the clerk is told.
#include "calllog/position_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "support/calllog_fixture.h"
#include "platform/gps/gps_receiver.h"
#include "platform/picture/picture_tags.h"
#include "support/tagged_jpeg.h"

using namespace calllogtest;
using calllog::PositionTaken;
using xbase::Date;
using xbase::Value;

namespace {

// Runs the two ways a position reaches a log record, from a tagged photo and from a receiver. A
// test starts from a photo folder whose zlog row already holds a position, so it can show either
// the new values or, with expectUnchanged, that the old ones stayed. The tag reader is tried alone
// first, because takePhotoPosition depends on what it hands on; retrieveGpsLocation is then driven
// by a scripted receiver. What the clerk is told is read back from the fixture's io.
const Date kStart = Date::fromYmd(2026, 12, 27);
// Degrees, minutes and seconds are fractions: 41 + 30/60 gives 41.5, and 81 + 45/60 + 36/3600
// gives 81.76, negative because of W. The date lies three days after kStart, so the photo's own
// date can be told from the start date.
const JpegTags kTagged{"2026:12:30 09:15:00", "41/1 30/1 0/1", "N", "81/1 45/1 36/1", "W"};

struct PhotoFolder : LogFolder {
  std::unique_ptr<xbase::Cursor> zlog;
  PhotoFolder() {
    // The memo ends in a blank on purpose: a note added to it must follow after exactly one blank,
    // neither none nor two.
    make("zlog", {{{{"latitude", N(40.1)}, {"longitude", N(-80.2)}, {"address", S("1 OLD RD, X")},
                    {"gpsnotes", S("earlier ")}, {"gpsdate", Value::ofDate(Date::fromYmd(2026, 1, 2))}}}});
    zlog = open("zlog");
  }
  std::string photo(const std::string& name, const JpegTags& tags) {
    std::string p = root.file(name);
    writeTaggedJpeg(p, tags);
    return p;
  }
  // Reads the open cursor, so a value that was only buffered would be noticed too. The address is
  // trimmed because the field is padded to its width, while the memo is compared with its closing
  // blank.
  void expectUnchanged() {
    EXPECT_DOUBLE_EQ(zlog->number("latitude"), 40.1);
    EXPECT_DOUBLE_EQ(zlog->number("longitude"), -80.2);
    EXPECT_EQ(xbase::rtrim(zlog->text("address").bytes), "1 OLD RD, X");
    EXPECT_EQ(zlog->memo("gpsnotes").bytes, "earlier ");
    EXPECT_EQ(zlog->date("gpsdate"), Date::fromYmd(2026, 1, 2));
  }
};

}  // namespace

TEST(PictureTags, ExivReadsTheDateAndThePositionAsDegreesMinutesSeconds) {
  PhotoFolder f;
  // The minutes 3030/100 must come out as 30.3, which shows that the fractions are divided and not
  // cut to whole numbers. The empty longitude strings give no tag at all.
  auto tags = platform::readPictureTags(f.photo("a.jpg", {"2026:05:01 10:20:30", "41/1 3030/100 0/1", "N", "", ""}));
  ASSERT_TRUE(tags.readable) << tags.problem;
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& t : tags.tags) got.emplace_back(t.name, t.value);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"DateTime", "2026:05:01 10:20:30"}, {"GPSLatitudeRef", "N"}, {"GPSLatitude", "41 30.3 0"}}));
  // A coordinate with a zero denominator is no number: the tag is not handed on.
  tags = platform::readPictureTags(f.photo("b.jpg", {"", "41/0 30/1 0/1", "N", "", ""}));
  // A bad coordinate does not make the picture unreadable: only that tag is dropped, and the
  // reference N beside it is still listed.
  ASSERT_TRUE(tags.readable);
  ASSERT_EQ(tags.tags.size(), 1u);
  EXPECT_EQ(tags.tags[0].name, "GPSLatitudeRef");
}

TEST(PictureTags, WhatIsNoPictureGivesAProblemNeverACrash) {
  PhotoFolder f;
  std::string good = f.photo("good.jpg", kTagged);
  auto bytes = std::filesystem::file_size(good);
  std::filesystem::copy_file(good, f.root.file("cut.jpg"));
  std::filesystem::resize_file(f.root.file("cut.jpg"), bytes / 3);
  f.root.touch("text.jpg", "not a picture at all");
  f.root.touch("empty.jpg", "");
  // Besides damaged files the list holds a missing file, a folder, a device that never ends and a
  // web address. The reader has to turn each down with a problem text, since reading the device to
  // its end would hang the test.
  for (std::string p : {f.root.file("cut.jpg"), f.root.file("text.jpg"), f.root.file("empty.jpg"), f.root.file("none.jpg"),
                        f.root.str(), std::string("/dev/zero"), std::string("https://127.0.0.1:9/a.jpg")}) {
    auto tags = platform::readPictureTags(p);
    EXPECT_FALSE(tags.readable) << p;
    EXPECT_FALSE(tags.problem.empty()) << p;
    EXPECT_TRUE(tags.tags.empty()) << p;
  }
}

TEST(PhotoPositionOnTheLog, ATaggedPhotoGivesItsPositionDateAndANote) {
  PhotoFolder f;
  std::string photo = f.photo("p.jpg", kTagged);
  EXPECT_EQ(calllog::takePhotoPosition(*f.zlog, photo, kStart, f.root.str(), f.io), PositionTaken::Taken);
  EXPECT_TRUE(f.io.all.empty());
  EXPECT_DOUBLE_EQ(f.zlog->number("latitude"), 41.5);
  EXPECT_DOUBLE_EQ(f.zlog->number("longitude"), -81.76);
  EXPECT_EQ(f.zlog->date("gpsdate"), Date::fromYmd(2026, 12, 30));  // after the start: the photo's own date
  EXPECT_EQ(f.zlog->memo("gpspic").bytes, photo);
  // The note carries the start date, 12/27/2026, although gpsdate took the photo's 12/30: the two
  // dates follow different rules.
  EXPECT_EQ(f.zlog->memo("gpsnotes").bytes, "earlier GPS COORDINATES ADDED 12/27/2026");
  // A photo taken before the start gets the start date; a second position adds a second note.
  calllog::takePhotoPosition(*f.zlog, f.photo("old.jpg", {"2025:03:04 08:00:00", "41/1 0/1 0/1", "N", "81/1 0/1 0/1", "W"}),
                             kStart, f.root.str(), f.io);
  EXPECT_EQ(f.zlog->date("gpsdate"), kStart);
  EXPECT_EQ(f.zlog->memo("gpsnotes").bytes, "earlier GPS COORDINATES ADDED 12/27/2026 GPS COORDINATES ADDED 12/27/2026");
}

TEST(PhotoPositionOnTheLog, APhotoWithoutAPositionChangesNothingAndSaysSo) {
  struct Case {
    const char* what;
    // A function and not a path, because the photo has to be written into the folder that the loop
    // creates for its own case.
    std::function<std::string(PhotoFolder&)> photo;
    // Three failures are kept apart: no GPS tags is NoPosition, a latitude of 91 degrees is beyond
    // the pole and Refused, and a file cut to 40 bytes is Unreadable.
    PositionTaken outcome;
  };
  const Case cases[] = {
      {"no GPS tags", [](PhotoFolder& f) { return f.photo("n.jpg", {"2026:12:30 09:15:00", "", "", "", ""}); },
       PositionTaken::NoPosition},
      {"outside the earth", [](PhotoFolder& f) { return f.photo("o.jpg", {"", "91/1 0/1 0/1", "N", "81/1 0/1 0/1", "W"}); },
       PositionTaken::Refused},
      {"a truncated file",
       [](PhotoFolder& f) {
         std::string p = f.photo("t.jpg", kTagged);
         std::filesystem::resize_file(p, 40);
         return p;
       },
       PositionTaken::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so that the record starts from its old position and the count
    // of messages starts at zero.
    PhotoFolder f;
    std::string photo = c.photo(f);
    EXPECT_EQ(calllog::takePhotoPosition(*f.zlog, photo, kStart, f.root.str(), f.io), c.outcome);
    f.expectUnchanged();
    EXPECT_EQ(f.io.waited.size(), 1u);
    EXPECT_EQ(f.zlog->memo("gpspic").bytes, photo);  // the photo chosen is shown all the same
  }
}

namespace {

// A receiver scripted by the test.
struct FakeReceiver : platform::GpsReceiver {
  // The -1 values show whether setPort and setSpeed were called at all. With answer at 0 the
  // caller sees no receiver; another value lets it go on to read the fixed position.
  int port = -1, speed = -1, answer = 0;
  bool opened = false, closed = false;
  void setPort(int p) override { port = p; }
  void setSpeed(int s) override { speed = s; }
  void open() override { opened = true; }
  int connected() override { return answer; }
  double latitude() const override { return 41.25; }
  double longitude() const override { return -83.5; }
  void close() override { closed = true; }
};

}  // namespace

TEST(GpsPositionOnTheLog, TheReceiversPortSpeedMessagesAndPosition) {
  PhotoFolder f;
  f.make("gpsdeflt", {{{{"portno", S("02")}, {"baudrate", S("4800")}}}});
  auto gpsdeflt = f.open("gpsdeflt");
  FakeReceiver none;
  EXPECT_EQ(calllog::retrieveGpsLocation(*f.zlog, *gpsdeflt, none, kStart, f.root.str(), f.io, {}), PositionTaken::NoReceiver);
  // The port is stored as the text 02 and must reach the receiver as the number 2.
  EXPECT_EQ(none.port, 2);
  EXPECT_EQ(none.speed, 48);  // only the first two characters count
  EXPECT_TRUE(none.opened && none.closed);  // a port without a receiver is not left held
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"GPS Receiver not communicating on port        2 Check System Variables"});
  f.expectUnchanged();

  FakeReceiver one;
  // A non-zero answer is all that differs from the first run, so the change of outcome comes from
  // connected() alone.
  one.answer = 2;
  EXPECT_EQ(calllog::retrieveGpsLocation(*f.zlog, *gpsdeflt, one, kStart, f.root.str(), f.io, {}), PositionTaken::Taken);
  // Notices that stay their second on the screen, not texts followed by a sleep nothing draws.
  EXPECT_EQ(f.io.noticed, (std::vector<std::string>{"GPS Receiver detected on port        2",
                                                    "Latitude          41.25000000 Longitude         -83.50000000"}));
  // The port is given back after a success as well as after a failure.
  EXPECT_TRUE(one.closed);
  EXPECT_DOUBLE_EQ(f.zlog->number("latitude"), 41.25);
  EXPECT_DOUBLE_EQ(f.zlog->number("longitude"), -83.5);
  EXPECT_EQ(f.zlog->date("gpsdate"), kStart);
  EXPECT_EQ(f.zlog->memo("gpsnotes").bytes, "earlier GPS COORDINATES ADDED 12/27/2026");
}

TEST(PictureTags, DamagedCopiesOfATaggedPhotoNeverCrashTheReader) {
  PhotoFolder f;
  std::string good = f.photo("good.jpg", kTagged);
  std::ifstream in(good, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixed seed makes the same damage in each run, so a failing copy can be made again.
  std::mt19937 random(12);
  for (int i = 0; i < 300; ++i) {
    std::string damaged = bytes;
    // Overwrites one to eight bytes: for i = 9 that is 1 + 9 % 8 = 2. The same place may be hit
    // twice, so the number is an upper limit.
    for (int k = 0; k < 1 + i % 8; ++k) damaged[random() % damaged.size()] = char(random());
    // Every third copy is also cut, to a length from 0 up to one byte short of the whole. This
    // comes after the overwriting, because the modulo above needs a string that is not empty.
    if (i % 3 == 0) damaged.resize(random() % damaged.size());
    f.root.touch("damaged.jpg", damaged);
    auto tags = platform::readPictureTags(f.root.file("damaged.jpg"));
    // Damage may miss what the reader looks at, so a copy can still be readable. Only the pairing
    // is required: a problem text exactly when the picture could not be read.
    EXPECT_EQ(tags.readable, tags.problem.empty());
  }
}
