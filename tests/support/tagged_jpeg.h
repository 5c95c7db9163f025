// JPEG pictures made by the tests, with the date and position tags written by Exiv2.
#pragma once
#include <string>

namespace calllogtest {

struct JpegTags {
  std::string dateTime;               // "2026:05:01 10:20:30"; empty: no tag
  std::string latitude, latitudeRef;  // rationals "41/1 30/1 0/1" and "N"; empty: no tag
  std::string longitude, longitudeRef;
};

// Writes a small grey JPEG to `path` with the tags given.
void writeTaggedJpeg(const std::string& path, const JpegTags& tags);

}  // namespace calllogtest
