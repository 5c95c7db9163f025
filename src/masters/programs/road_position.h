// The road positions page's work on the current `rdmast` record: a GPS capture of the FROM or
// TO end (receiver, inspection date, note, position, then its street address) and the street
// address fetched again for the position already stored. Everything goes into the record's
// pending changes; the form's Save commits it and Revert discards it.
#pragma once
#include <chrono>
#include <string>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
}
namespace platform {
class GpsReceiver;
}

namespace masters {

enum class RoadEnd { From, To };

// False when no receiver answered: the user was told and the record is unchanged. Otherwise
// `indate` is the start-up date, the notes carry " GPS FROM (TO) COORDINATES ADDED " and the
// date, the end's latitude and longitude are the receiver's, and the address was asked for
// (`reverse1`, `reverse2`), also when the service then gives none.
bool captureRoadPosition(xbase::Cursor& rdmast, const xbase::Cursor& gpsdeflt, platform::GpsReceiver& receiver,
                         RoadEnd end, const xbase::Date& startDate, const std::string& programFolder,
                         app_core::UserIo& io, std::chrono::milliseconds noticeTime = std::chrono::seconds(1));

// `reverse1` or `reverse2` on the stored position of that end; `io` keeps the screen drawn while
// the answer is awaited.
void retrieveRoadAddress(xbase::Cursor& rdmast, RoadEnd end, const std::string& programFolder,
                         app_core::UserIo* io = nullptr);

}  // namespace masters
