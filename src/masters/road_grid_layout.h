// `ROADGRID`: the history grid's column layout at this workstation, twelve named values
// (`rdgridO1`..`rdgridO6` the display positions of Column1..Column6, `rdgridW1`..`rdgridW6`
// their widths), one "name=value" a line.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace masters {

struct RoadGridLayout {
  std::array<int, 6> order{};  // display positions, a permutation of 1..6
  std::array<int, 6> width{};  // pixels, each positive
};

// Nullopt when the file is missing or damaged (a value missing, positions that are not a
// permutation of 1 to 6, a width that is not positive): the grid then keeps its own layout.
std::optional<RoadGridLayout> readRoadGrid(const std::string& path);
// Replaces the file whole; false when it could not be written.
bool writeRoadGrid(const std::string& path, const RoadGridLayout& layout);

}  // namespace masters
