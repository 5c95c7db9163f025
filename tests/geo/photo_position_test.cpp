// Reading a position and a date from a picture's tags, with the rounding of "d m s" and the
// refusal of tags that name no date or no place on earth.
#include "geo/photo_position.h"

#include <gtest/gtest.h>

using geo::readPhotoPosition;
using platform::PictureTag;

TEST(PhotoPosition, DegreesMinutesAndSecondsWithTheirRounding) {
  struct Case {
    const char* text;
    std::optional<double> degrees;
  };
  const Case cases[] = {
      {"41 30 0", 41.5},
      {"81 45 36", 81.76},
      {"41 30 0.004", 41.5},            // seconds rounded to 2 decimals first
      {"10 0 1", 10.00028},             // 1/3600 rounded to 5 decimals
      {"10 0.5 0", 10.00833},           // 0.5/60 rounded to 5 decimals
      {"41.5 0 0", 41.5},
      {"41 30", std::nullopt},
      {"41 30 0 7", std::nullopt},
      {"north 30 0", std::nullopt},
      {"", std::nullopt},
      {"nan 0 0", std::nullopt},
  };
  for (const auto& c : cases) {
    auto d = geo::degreesFromTagText(c.text);
    ASSERT_EQ(d.has_value(), c.degrees.has_value()) << c.text;
    if (d) {
      EXPECT_NEAR(*d, *c.degrees, 1e-9) << c.text;
    }
  }
}

TEST(PhotoPosition, RefsSignsDatesAndRefusals) {
  auto p = readPhotoPosition({{"GPSLatitude", "41 30 0"}, {"GPSLongitudeRef", "W"}, {"GPSLatitudeRef", "N"},
                              {"GPSLongitude", "81 45 36"}, {"DateTime", "2026:05:01 10:20:30"}});
  ASSERT_TRUE(p.hasPosition);
  EXPECT_NEAR(p.latitude, 41.5, 1e-9);
  EXPECT_NEAR(p.longitude, -81.76, 1e-9);
  EXPECT_EQ(p.date, xbase::Date::fromYmd(2026, 5, 1));

  p = readPhotoPosition({{"GPSLatitude", "33 52 10"}, {"GPSLatitudeRef", "South"}, {"GPSLongitude", "151 12 30"}});
  ASSERT_TRUE(p.hasPosition);
  EXPECT_LT(p.latitude, 0);
  EXPECT_GT(p.longitude, 0);
  EXPECT_FALSE(p.date);

  for (const char* bad : {"2026:02:30 10:00:00", "2026:13:01 10:00:00", "0000:00:00 00:00:00", "    :  :  ", "2026"})
    EXPECT_FALSE(readPhotoPosition({{"DateTime", bad}}).date) << bad;

  EXPECT_FALSE(readPhotoPosition({{"DateTime", "2026:05:01 10:20:30"}}).hasPosition);  // no position tags
  EXPECT_FALSE(readPhotoPosition({{"GPSLatitude", "41 30 0"}}).hasPosition);           // half a position
  auto far = readPhotoPosition({{"GPSLatitude", "95 0 0"}, {"GPSLongitude", "81 0 0"}});
  EXPECT_FALSE(far.hasPosition);
  EXPECT_TRUE(far.outOfRange);
  EXPECT_TRUE(readPhotoPosition({{"GPSLatitude", "10 0 0"}, {"GPSLongitude", "181 0 0"}}).outOfRange);
}
