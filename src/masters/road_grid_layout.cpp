/*
 * Loads and saves the column positions and widths of a six-column grid as "name=value" lines.
 * Reading collects the lines into a map first, so their order in the file does not matter, and
 * gives a layout only when all twelve values pass.
 */
#include "masters/road_grid_layout.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace masters {

std::optional<RoadGridLayout> readRoadGrid(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    // Lines without "=" are skipped, and a name that occurs twice keeps its last value.
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  RoadGridLayout l;
  for (int i = 0; i < 6; ++i) {
    const auto o = values.find("rdgridO" + std::to_string(i + 1));
    const auto w = values.find("rdgridW" + std::to_string(i + 1));
    if (o == values.end() || w == values.end()) return std::nullopt;
    // std::stoi throws when a value does not start with a number or is too large for an int; both
    // count as a damaged file.
    try {
      l.order[i] = std::stoi(o->second);
      l.width[i] = std::stoi(w->second);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    if (l.width[i] <= 0) return std::nullopt;
  }
  // Sorted, a permutation must read 1 to 6: 2,1,3,4,5,6 passes, while 1,1,3,4,5,6 fails at the
  // second place.
  std::array<int, 6> sorted = l.order;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 6; ++i)
    if (sorted[i] != i + 1) return std::nullopt;
  return l;
}

bool writeRoadGrid(const std::string& path, const RoadGridLayout& layout) {
  std::ofstream out(path, std::ios::trunc);
  for (int i = 0; i < 6; ++i) out << "rdgridO" << i + 1 << '=' << layout.order[i] << '\n';
  for (int i = 0; i < 6; ++i) out << "rdgridW" << i + 1 << '=' << layout.width[i] << '\n';
  return static_cast<bool>(out);
}

}  // namespace masters
