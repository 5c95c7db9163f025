/*
 * Sorts the service's XML answer by its status; the result starts as Unusable and changes only
 * when a status of no results, or OK together with an address element, has been found.
 */
#include "geo/geocode_answer.h"

#include <pugixml.hpp>

namespace geo {

GeocodeAnswer readGeocodeAnswer(const std::string& xml) {
  GeocodeAnswer answer;
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return answer;
  // A missing status node reads as empty text and so ends as Unusable.
  std::string status = doc.select_node("/GeocodeResponse/status").node().text().as_string();
  if (status == "ZERO_RESULTS") {
    answer.kind = AnswerKind::NoResult;
    return answer;
  }
  if (status != "OK") return answer;
  pugi::xml_node address = doc.select_node("/GeocodeResponse/result/formatted_address").node();
  if (!address) return answer;
  answer.kind = AnswerKind::Address;
  answer.address = address.text().as_string();
  return answer;
}

}  // namespace geo
