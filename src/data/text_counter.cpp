/*
 * Adds one to counters held as text, working on the characters themselves, so no integer type
 * limits their length. advanceTextCounter passes a callback to xbase::advanceCounter; the callback
 * gives the text read to incrementCounterText, which raises the leading digits with decimalPlusOne
 * and rebuilds the width. Text with no number to raise goes to fromZero or is refused, and each
 * number made passes through given, which checks the room.
 */
#include "data/text_counter.h"

#include <algorithm>

#include "xbase/cursor.h"
#include "xbase/value.h"

namespace data {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string decimalPlusOne(std::string digits) {
  size_t nz = digits.find_first_not_of('0');
  // An empty or all-zero string becomes "0", so the loop has a digit to raise.
  digits = nz == std::string::npos ? "0" : digits.substr(nz);
  // The carry runs from the right: "0099" is cut to "99", turns to "00", and the 1 in front makes
  // "100".
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

namespace {

// A minus sign before a number other than zero, after the leading blanks.
bool isNegative(const std::string& occupied, size_t lead) {
  // "-5" is negative, but "-0" is not and is advanced as zero.
  if (lead >= occupied.size() || occupied[lead] != '-') return false;
  for (size_t i = lead + 1; i < occupied.size() && isDigit(occupied[i]); ++i)
    if (occupied[i] != '0') return true;
  return false;
}

NextCounterValue given(std::string out, size_t room) {
  NextCounterValue r;
  if (out.size() > room) {
    r.outcome = CounterOutcome::NoRoom;
    return r;
  }
  r.outcome = CounterOutcome::Given;
  r.value = std::move(out);
  return r;
}

// Zero advanced: 1 at the end of the occupied width after the leading blanks, zero-filled.
NextCounterValue fromZero(const std::string& occupied, size_t room) {
  size_t lead = occupied.find_first_not_of(' ');
  // Blank text has no occupied width to keep, so the result is a bare "1".
  if (lead == std::string::npos) return given("1", room);
  if (isNegative(occupied, lead)) return {};
  // lead is the index of an existing character, so the subtraction cannot wrap; "  0" gives "  1".
  return given(std::string(lead, ' ') + std::string(occupied.size() - lead - 1, '0') + "1", room);
}

}  // namespace

NextCounterValue incrementCounterText(std::string_view value, size_t room, ZeroCounter zero) {
  NextCounterValue r;
  std::string occupied = xbase::rtrim(value);
  size_t lead = occupied.find_first_not_of(' ');
  const bool counts = zero == ZeroCounter::CountsAsZero;
  if (lead == std::string::npos || !isDigit(occupied[lead])) return counts ? fromZero(occupied, room) : r;
  size_t end = lead;
  while (end < occupied.size() && isDigit(occupied[end])) ++end;
  std::string digits = occupied.substr(lead, end - lead);
  if (digits.find_first_not_of('0') == std::string::npos)  // zero
    return counts ? fromZero(occupied, room) : r;

  const size_t t = occupied.size();   // occupied width
  // This reaches to the end of the text, past the digits: "12-345" has d = 6, so "13" gets four
  // zeros.
  const size_t d = t - lead;          // digit run, leading zeros included
  std::string next = decimalPlusOne(digits);
  const size_t n = next.size();
  std::string out;
  // A longer number first uses up leading blanks: "  99" has t = 4, d = 2, n = 3, so one blank
  // stays.
  if (n >= d)
    out = n >= t ? next : std::string(t - n, ' ') + next;  // wider than t: grows to the right
  else
    out = std::string(t - d, ' ') + std::string(d - n, '0') + next;
  return given(std::move(out), room);
}

CounterNumber advanceTextCounter(const std::string& counterPath, std::string_view field, size_t room,
                                 std::chrono::milliseconds wait, ZeroCounter zero) {
  CounterNumber result;
  auto step = xbase::advanceCounter(
      counterPath, field,
      [&](const xbase::Value& v) -> std::optional<xbase::Value> {
        result.counter = v.text;
        // The length of the text read is a limit too: "99" read from two characters gives NoRoom
        // even when room is 6.
        NextCounterValue next = incrementCounterText(v.text, std::min(room, v.text.size()), zero);
        result.outcome = next.outcome;
        if (next.outcome != CounterOutcome::Given) return std::nullopt;
        result.value = next.value;
        return xbase::Value::character(xbase::padRight(next.value, v.text.size()));
      },
      wait);
  (void)step;
  return result;
}

}  // namespace data
