// The one-record dialog's globe view without its window: the call's position as a KML file with
// a view from heading 30, range 100 and tilt 20, which the form hands to the desktop's handler.
// A globe image cannot be saved from here; the form says so and leaves the record unchanged.
#pragma once
#include <string>

namespace calllog {

inline constexpr const char* kGlobeViewFile = "globeview.kml";
inline constexpr const char* kGlobeImageUnavailable =
    "Saving an image of the globe view is not available - the record was not changed";

// The KML text: a placemark named after the log number at the signed decimal degrees given
// (passed as they stand, 0 included) and the view looking at it.
std::string globeViewKml(const std::string& logno, double latitude, double longitude);

// Writes the KML as `kGlobeViewFile` in `folder` (whole or not at all) and returns its path.
// Throws xbase::XbaseError when the file cannot be written.
std::string writeGlobeView(const std::string& folder, const std::string& logno, double latitude, double longitude);

}  // namespace calllog
