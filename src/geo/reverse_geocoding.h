// Reverse geocoding: the position of the current record becomes its street address, and a blank
// road name and location are filled from that address. One service for the four entry points;
// each is a target naming its fields and whether a zero coordinate is sent. The call shows
// nothing and always returns; the caller owns the record's commit and refreshes its display.
#pragma once
#include <string>
#include <string_view>

#include "geo/geocoding_config.h"

namespace app_core {
class UserIo;
}

namespace xbase {
class Cursor;
}

namespace geo {

struct GeocodeTarget {
  const char* latitude;
  const char* longitude;
  const char* address;
  const char* road;
  const char* location;
  bool skipZeroPosition;  // a latitude or longitude of 0 sends nothing
  bool testReachability = false;  // nothing is sent while the destination cannot be reached
  bool blankWithoutAddress = true;  // an answer with no address blanks it; false: writes nothing
};

// `googeof`: the current log record.
inline constexpr GeocodeTarget kLogPosition{"latitude", "longitude", "address", "rdname", "location", false};
// `revgpsf`: the current log record, from a picture: tested, guarded, and never blanked.
inline constexpr GeocodeTarget kPicturePosition{"latitude", "longitude", "address", "rdname", "location", true, true,
                                                false};
// `reverse1` and `reverse2`: the FROM and TO ends of the current road section, tested first.
inline constexpr GeocodeTarget kRoadFromPosition{"latitude1", "longitude1", "address", "roadname", "fromloc", false, true};
inline constexpr GeocodeTarget kRoadToPosition{"latitude2", "longitude2", "address2", "roadname", "toloc", false, true};

enum class GeocodeResult {
  Written,   // the address was written (and the road name and location where blank)
  Blanked,   // the service knows no address there: the address was blanked
  Left,      // no request, no answer or an unusable one: nothing was written
};

// The address split as the record takes it: the text before the first comma, and its part after
// the first blank (all of it without a blank); both blank without a comma past the first character.
struct AddressParts {
  std::string firstPart;
  std::string road;
};
AddressParts splitAddress(std::string_view address);

// Writes an address (UTF-8) into the target's fields: upper case, cut to the address field, then
// a blank road name and location from its parts.
void writeAddress(xbase::Cursor& record, const GeocodeTarget& target, const std::string& utf8Address);

// `io` keeps the screen drawn while the answer is awaited (none: nothing is drawn).
GeocodeResult reverseGeocode(xbase::Cursor& record, const GeocodeTarget& target, const GeocodingConfig& config,
                             app_core::UserIo* io = nullptr);

// `googeof` on the current `zlog` record, with the configuration of the program folder; without a
// usable configuration nothing is sent.
GeocodeResult googeof(xbase::Cursor& zlog, const std::string& programFolder, app_core::UserIo* io = nullptr);
// `revgpsf` the same way: nothing sent while the service's destination cannot be reached or
// either coordinate is 0.
GeocodeResult revgpsf(xbase::Cursor& zlog, const std::string& programFolder, app_core::UserIo* io = nullptr);
// `reverse1` and `reverse2` on the current `rdmast` record: nothing sent while the destination
// cannot be reached; a position of 0 is asked for like any other.
GeocodeResult reverse1(xbase::Cursor& rdmast, const std::string& programFolder, app_core::UserIo* io = nullptr);
GeocodeResult reverse2(xbase::Cursor& rdmast, const std::string& programFolder, app_core::UserIo* io = nullptr);

}  // namespace geo
