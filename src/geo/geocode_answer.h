// Reading the service's XML answer: the status and the first formatted address.
#pragma once
#include <string>

namespace geo {

enum class AnswerKind {
  Address,   // status OK with a formatted address
  NoResult,  // status ZERO_RESULTS: the position has no address
  Unusable,  // not the expected XML, or any other status (a refused key, a spent quota)
};

struct GeocodeAnswer {
  AnswerKind kind = AnswerKind::Unusable;
  std::string address;  // UTF-8, character references decoded
};

GeocodeAnswer readGeocodeAnswer(const std::string& xml);

}  // namespace geo
