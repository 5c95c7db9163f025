/*
 * Fetches the street address for a record's coordinates and stores it. The four entry points
 * differ only in the target they pass; withConfiguration loads the settings, and reverseGeocode
 * applies the target's guards, sends the request and acts on the kind of answer. Fields change
 * only after a usable answer, so each earlier exit leaves the record as it was.
 */
#include "geo/reverse_geocoding.h"

#include "data/field_text.h"
#include "geo/geocode_answer.h"
#include "geo/geocode_request.h"
#include "geo/reachability.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"

namespace geo {

// "12 MAIN ST, SPRINGFIELD" gives the first part "12 MAIN ST" and the road "MAIN ST"; "MAIN,
// SPRINGFIELD" gives "MAIN" for both.
AddressParts splitAddress(std::string_view address) {
  AddressParts parts;
  std::string a = xbase::rtrim(address);
  size_t comma = a.find(',');
  if (comma == std::string::npos || comma == 0) return parts;
  parts.firstPart = a.substr(0, comma);
  size_t space = parts.firstPart.find(' ');
  parts.road = space == std::string::npos ? parts.firstPart : parts.firstPart.substr(space + 1);
  return parts;
}

void writeAddress(xbase::Cursor& record, const GeocodeTarget& target, const std::string& utf8Address) {
  const xbase::CodePage page = record.codePage();
  // Converted to the table's code page first, because the upper-casing works on that page's bytes.
  std::string address = xbase::upperBytes(xbase::fromUtf8(utf8Address, page).bytes, page);
  data::replaceFitted(record, target.address, address);  // cut to the field's width
  // Read back from the record, so the parts come from the text as cut to the field: if the cut
  // removes the comma, both parts are blank.
  AddressParts parts = splitAddress(record.text(target.address).bytes);
  // Road and location are tested separately, and a value already entered in either is kept.
  if (data::isBlankText(record.text(target.road))) data::replaceFitted(record, target.road, parts.road);
  if (data::isBlankText(record.text(target.location))) data::replaceFitted(record, target.location, parts.firstPart);
}

GeocodeResult reverseGeocode(xbase::Cursor& record, const GeocodeTarget& target, const GeocodingConfig& config) {
  double latitude = record.number(target.latitude), longitude = record.number(target.longitude);
  // The zero guard before the reachability test: a picture without a position touches no network.
  if (target.skipZeroPosition && (latitude == 0 || longitude == 0)) return GeocodeResult::Left;
  if (target.testReachability && !isReachable(config)) return GeocodeResult::Left;
  auto body = fetchReverseGeocode(config, latitude, longitude);
  if (!body) return GeocodeResult::Left;
  GeocodeAnswer answer = readGeocodeAnswer(*body);
  switch (answer.kind) {
    case AnswerKind::Address:
      writeAddress(record, target, answer.address);
      return GeocodeResult::Written;
    case AnswerKind::NoResult:
      // With blankWithoutAddress off this falls through to Left, so a picture's record keeps the
      // address it has.
      if (!target.blankWithoutAddress) break;
      // Only the address is blanked; road and location keep their values.
      data::replaceFitted(record, target.address, "");
      return GeocodeResult::Blanked;
    case AnswerKind::Unusable:
      break;
  }
  return GeocodeResult::Left;
}

namespace {
GeocodeResult withConfiguration(xbase::Cursor& record, const GeocodeTarget& target, const std::string& programFolder) {
  // Read anew on every call; a caller working through many records can load it once and call
  // reverseGeocode directly, as the picture import does.
  auto config = loadGeocodingConfig(programFolder);
  if (!config) return GeocodeResult::Left;
  return reverseGeocode(record, target, *config);
}
}  // namespace

GeocodeResult googeof(xbase::Cursor& zlog, const std::string& programFolder) {
  return withConfiguration(zlog, kLogPosition, programFolder);
}
GeocodeResult revgpsf(xbase::Cursor& zlog, const std::string& programFolder) {
  return withConfiguration(zlog, kPicturePosition, programFolder);
}
GeocodeResult reverse1(xbase::Cursor& rdmast, const std::string& programFolder) {
  return withConfiguration(rdmast, kRoadFromPosition, programFolder);
}
GeocodeResult reverse2(xbase::Cursor& rdmast, const std::string& programFolder) {
  return withConfiguration(rdmast, kRoadToPosition, programFolder);
}

}  // namespace geo
