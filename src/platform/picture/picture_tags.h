// The tags of a picture that the log and the picture import read: "DateTime", "GPSLatitude",
// "GPSLongitude", "GPSLatitudeRef" and "GPSLongitudeRef", each as text. Positions come as
// "degrees minutes seconds" separated by blanks ("41 30 0"), so the reader's rounding applies to
// them. Read with Exiv2 from local regular files only; a damaged file gives a problem, never a crash.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct PictureTag {
  std::string name;
  std::string value;
};

struct PictureTags {
  bool readable = false;
  std::string problem;  // why the file could not be read, in plain words
  std::vector<PictureTag> tags;
};

PictureTags readPictureTags(const std::string& path);

}  // namespace platform
