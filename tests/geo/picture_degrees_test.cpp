// The picture import's reading of a coordinate tag: the number at the start of each of three
// blank-separated parts, rounded to 2 decimals, and the two quotients rounded to 5 separately,
// half away from zero.
#include <gtest/gtest.h>

#include "geo/photo_position.h"

using geo::DmsReading;

TEST(PictureDegrees, LeadingNumbersOfThreeParts) {
  struct Case {
    const char* text;
    const char* ref;  // "S" or "W" makes it negative; "" none
    double degrees;
  };
  const Case cases[] = {
      {"40 26 46.302", "N", 40.44619},         // 46.30 s: 0.43333 + 0.01286
      {"79 58 56", "W", -79.98223},            // 0.96667 + 0.01556
      {"40\xC2\xB0 26' 46.302\"", "", 40.44619},  // unit signs after the numbers
      {"40deg 26min 46.302sec", "", 40.44619},
      {"N40 26 46.302", "", 0.44619},          // a part that does not begin with a number is 0
      {"40 x 46.302", "", 40.01286},
      {"  40   26   46.302  ", "", 40.44619},  // blanks around the parts
      {"40 26", "", 40.43333},                 // missing parts count 0
      {"40", "", 40},
      {"", "", 0},
      {"0 0 0.09", "", 0.00003},               // 0.000025: a half, away from zero
      {"0 0 0.088", "", 0.00003},              // seconds rounded to 0.09 first
      {"0 0 0.084", "", 0.00002},
      {"-10 30 0", "", -9.5},                  // a sign belongs to its number
      {"10.005 0 0", "", 10.01},               // 2 decimals, half away from zero
      {"10 0 46.3049", "", 10.01286},
      {"33 52 10 S", "S", -33.86945},          // seconds read "10", the rest ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = geo::degreesFromTagText(c.text, DmsReading::LeadingNumbers);
    ASSERT_TRUE(d);
    std::string ref = c.ref;
    bool negative = ref == "S" || ref == "W";
    EXPECT_NEAR(negative ? -*d : *d, c.degrees, 1e-9);
  }
}

TEST(PictureDegrees, TheTagsOfAPictureThroughTheReading) {
  auto p = geo::readPhotoPosition({{"GPSLatitudeRef", "N"}, {"GPSLatitude", "40 26 46.302"}, {"GPSLongitude", "79 58 56"},
                                   {"GPSLongitudeRef", "W"}, {"GPSLatitude", "40 26 46.302"}},
                                  DmsReading::LeadingNumbers);
  ASSERT_TRUE(p.hasPosition);
  EXPECT_NEAR(p.latitude, 40.44619, 1e-9);
  EXPECT_NEAR(p.longitude, -79.98223, 1e-9);
  // A later tag of the same name replaces an earlier one; values past the poles are refused.
  p = geo::readPhotoPosition({{"GPSLatitude", "95 0 0"}, {"GPSLatitude", "41 0 0"}, {"GPSLongitude", "81 0 0"}},
                             DmsReading::LeadingNumbers);
  EXPECT_TRUE(p.hasPosition);
  EXPECT_NEAR(p.latitude, 41, 1e-9);
  EXPECT_TRUE(geo::readPhotoPosition({{"GPSLatitude", "41 0 0"}, {"GPSLongitude", "99999999999999999999 0 0"}},
                                     DmsReading::LeadingNumbers)
                  .outOfRange);
}
