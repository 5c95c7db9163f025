// The sort order the log browses keep for the whole data folder: the label in `zlogopt.sortby`,
// read when a browse opens and written the moment another is chosen, so the next opening on any
// workstation offers it.
#pragma once
#include <string>
#include <vector>

#include "data/catalogue.h"

namespace calllog {

// The kept label without trailing blanks; "" when `zlogopt` or its record is missing.
std::string keptSortLabel(const std::string& dataFolder);
// Writes the label under the record's lock. False when the data folder has no `zlogopt`; a lock
// that does not come free is thrown (the engine's Locked).
bool keepSortLabel(const std::string& dataFolder, const std::string& label);

// The tag a browse orders by for its list (data::logBrowseSortOrders or logFilterSortOrders):
// a label the list does not offer orders by log number.
inline std::string keptSortTag(const std::vector<data::SortOrder>& list, const std::string& dataFolder) {
  return data::sortTagForLabel(list, keptSortLabel(dataFolder));
}

}  // namespace calllog
