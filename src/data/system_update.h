// `updkbrf`, the system update of System > "Run System Update": brings the data folder's tables
// to the layouts shipped in `newvorel` without losing a record. A table whose record length
// changed is copied to `oldvorel`, replaced by the shipped one and its live records appended by
// field name; missing tables are installed; option and catalogue tables replaced; the road
// record counter installed and every road section numbered when it was missing. Each table is
// locked before it is touched; the update stops at the first table it cannot treat and says so.
#pragma once
#include <string>

#include "data/catalogue.h"
#include "data/road_numbering.h"
#include "app_core/user_io.h"

namespace data {

struct UpdateReport {
  bool ran = false;        // the marker was there and the user confirmed
  bool completed = false;  // every table treated
  std::string stoppedAt;   // the table the update could not treat
  std::string reason;
  bool roadsNumbered = false;
  RoadNumberingResult roads;
};

UpdateReport updkbrf(const Folders& folders, app_core::UserIo& io);

}  // namespace data
