/*
 * Turns one call's position into a KML document and puts it on disk under a fixed name. The text
 * is built completely in memory first, then written to a side file that replaces the previous view
 * in one step. Nothing is kept between calls, and each new view overwrites the last one in that
 * folder.
 */
#include "calllog/globe_view.h"

#include <cstdio>

#include "data/catalogue.h"
#include "xbase/file_io.h"
#include "xbase/number_text.h"
#include "xbase/value.h"

namespace calllog {
namespace {

// One pass over the input means an ampersand added by an escape is not escaped again: "7&<"
// becomes "7&amp;&lt;".
std::string xmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Log numbers are plain 1252 text: bytes outside ASCII and control characters are left out
        // rather than written as invalid UTF-8.
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) out += c;
    }
  }
  return out;
}

std::string degrees(double v) { return xbase::fixedText(v, 8); }

}  // namespace

std::string globeViewKml(const std::string& logno, double latitude, double longitude) {
  std::string name = xmlText(xbase::rtrim(logno));
  // The parameters come latitude first, but KML coordinates are written longitude, latitude,
  // altitude, so the two must not be swapped back below.
  std::string lat = degrees(latitude), lon = degrees(longitude);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
         "<Document>\n"
         "  <name>Log # " + name + "</name>\n"
         "  <LookAt>\n"
         "    <longitude>" + lon + "</longitude>\n"
         "    <latitude>" + lat + "</latitude>\n"
         "    <altitude>0</altitude>\n"
         "    <heading>30</heading>\n"
         "    <tilt>20</tilt>\n"
         "    <range>100</range>\n"
         "  </LookAt>\n"
         "  <Placemark>\n"
         "    <name>Log # " + name + "</name>\n"
         "    <Point><coordinates>" + lon + "," + lat + ",0</coordinates></Point>\n"
         "  </Placemark>\n"
         "</Document>\n"
         "</kml>\n";
}

std::string writeGlobeView(const std::string& folder, const std::string& logno, double latitude, double longitude) {
  std::string path = data::joinPath(folder, kGlobeViewFile);
  // The side file lies in the same folder as the target, so the replacement need not cross
  // volumes.
  std::string temp = path + ".new~";
  std::string kml = globeViewKml(logno, latitude, longitude);
  {
    auto f = xbase::openFile(temp, xbase::OpenMode::CreateReadWrite);
    f->writeAt(0, kml.data(), kml.size());
    // The bytes are flushed, and the handle is closed by the end of the block, before the
    // replacement. Otherwise the final name could point to a file not yet fully written.
    f->sync();
  }
  xbase::atomicReplace(temp, path);
  return path;
}

}  // namespace calllog
