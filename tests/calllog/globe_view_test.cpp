// The globe view's KML: the position as given and the fixed view, the log number escaped.
#include "calllog/globe_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

// Writes the view to disk, reads it back and compares it with the text built for the same
// position. The log number loses its trailing blanks and has its markup characters escaped.
TEST(GlobeView, WritesThePositionAndTheFixedView) {
  testsupport::TempFolder folder("cw_globe");
  std::string path = calllog::writeGlobeView(folder.str(), "12<&>  ", 42.5, -83.25);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string kml = text.str();
  EXPECT_EQ(kml, calllog::globeViewKml("12<&>", 42.5, -83.25));
  // Literal parts are checked as well, since both sides above come from the same code. Coordinates
  // put longitude first, with eight decimals.
  for (const char* part : {"<heading>30</heading>", "<range>100</range>", "<tilt>20</tilt>",
                           "<latitude>42.50000000</latitude>", "<longitude>-83.25000000</longitude>",
                           "<coordinates>-83.25000000,42.50000000,0</coordinates>", "<name>Log # 12&lt;&amp;&gt;</name>"})
    EXPECT_NE(kml.find(part), std::string::npos) << part;
  EXPECT_NE(calllog::globeViewKml("1", 0, 0).find("<latitude>0.00000000</latitude>"), std::string::npos);
  // No temporary copy is left beside the finished file.
  EXPECT_FALSE(folder.has(std::string(calllog::kGlobeViewFile) + ".new~"));
}
