// A position and a date read from a picture's tags, as the log form and the picture import read
// them: "DateTime" gives the date (year:month:day), "GPSLatitude" and "GPSLongitude" the
// coordinates from "degrees minutes seconds" with their rounding, the refs S and W the signs.
// Tags are outside input: a date that is no date is skipped, a coordinate that is no number or
// lies outside -90..90 and -180..180 gives no position.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/picture_tags.h"
#include "xbase/value.h"

namespace geo {

struct PhotoPosition {
  std::optional<xbase::Date> date;
  bool hasPosition = false;  // both coordinates read and within range
  bool outOfRange = false;   // both read, but no place on earth
  double latitude = 0, longitude = 0;
};

// How a coordinate tag's text is read. Both round each number to 2 decimals, then add the
// minutes / 60 and the seconds / 3600, each rounded to 5 decimals, half away from zero.
enum class DmsReading {
  Strict,          // the log form: exactly three numbers, or no coordinate
  LeadingNumbers,  // the picture import: three blank-separated parts, each the number at its
                   // start ("46.302\"" reads 46.302); a part without one, or a missing part, is 0
};

std::optional<double> degreesFromTagText(const std::string& dms, DmsReading reading = DmsReading::Strict);

PhotoPosition readPhotoPosition(const std::vector<platform::PictureTag>& tags,
                                DmsReading reading = DmsReading::Strict);

}  // namespace geo
