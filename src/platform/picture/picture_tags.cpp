#include "platform/picture/picture_tags.h"

#include <filesystem>
#include <mutex>
#include <sstream>

// Exiv2 0.27 still declares std::auto_ptr in its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace platform {
namespace {

// A rational as decimal text; nothing when its denominator is 0.
bool rationalText(const Exiv2::Rational& r, std::string& out) {
  if (r.second == 0) return false;
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  s << double(r.first) / double(r.second);
  out = s.str();
  return true;
}

// "d m s" from the three rationals of a GPS coordinate tag.
bool degreesText(const Exiv2::Value& v, std::string& out) {
  if (v.count() != 3) return false;
  out.clear();
  for (long i = 0; i < 3; ++i) {
    std::string part;
    if (!rationalText(v.toRational(i), part)) return false;
    out += (i ? " " : "") + part;
  }
  return true;
}

}  // namespace

PictureTags readPictureTags(const std::string& path) {
  PictureTags result;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {  // never a URL, a device or a folder
    result.problem = "The picture " + path + " is not a file";
    return result;
  }
  static std::once_flag quiet;
  std::call_once(quiet, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path, false);
    if (!image.get()) throw Exiv2::Error(Exiv2::kerFileContainsUnknownImageType);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    struct Wanted {
      const char* key;
      const char* name;
      bool degrees;
    };
    static const Wanted kWanted[] = {
        {"Exif.Image.DateTime", "DateTime", false},
        {"Exif.GPSInfo.GPSLatitudeRef", "GPSLatitudeRef", false},
        {"Exif.GPSInfo.GPSLatitude", "GPSLatitude", true},
        {"Exif.GPSInfo.GPSLongitudeRef", "GPSLongitudeRef", false},
        {"Exif.GPSInfo.GPSLongitude", "GPSLongitude", true},
    };
    for (const auto& w : kWanted) {
      auto it = exif.findKey(Exiv2::ExifKey(w.key));
      if (it == exif.end()) continue;
      std::string text;
      if (!w.degrees)
        text = it->value().toString();
      else if (!degreesText(it->value(), text))
        continue;  // a coordinate that is no number is no position
      result.tags.push_back({w.name, text});
    }
    result.readable = true;
  } catch (const std::exception& e) {
    result.problem = "The picture " + path + " cannot be read: " + e.what();
    result.tags.clear();
  }
  return result;
}

}  // namespace platform

#pragma GCC diagnostic pop
