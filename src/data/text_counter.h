// Text counters (log, work-order, invoice, sign, culvert and guardrail numbers): the
// format-preserving increment and the step that advances a counter field of a one-record table
// under its record lock. Every text counter of the system goes through here.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace data {

enum class CounterOutcome {
  Given,     // `value` holds the next number
  NoNumber,  // the counter is blank, zero or does not begin with a digit: nothing given
  NoRoom,    // the next number has more digits than the room it may take: nothing given
};

// What a counter that holds zero, or text without a leading number, gives. The log and work-order
// counters give nothing; the invoice counter counts it as zero and advances it, and only a negative
// one gives nothing.
enum class ZeroCounter { GivesNothing, CountsAsZero };

// Decimal digits plus one, without leading zeros ("0099" gives "100", "" gives "1").
std::string decimalPlusOne(std::string digits);

struct NextCounterValue {
  CounterOutcome outcome = CounterOutcome::NoNumber;
  std::string value;  // without trailing blanks
};

// The next value of a counter value: it keeps the width the value occupies (trailing blanks do not
// count), its leading blanks and the length of its digit run with leading zeros ("0099" gives
// "0100", "  99" gives " 100"). Characters after the leading number are not carried over ("12-345"
// gives "000013"). A next number wider than the occupied width grows to the right, up to `room`
// characters ("99" gives "100"); wider than that it gives NoRoom, never a cut number.
// With CountsAsZero, zero or text without a number gives 1 in the occupied width after its leading
// blanks, zero-filled ("0000" gives "0001", "ABC" gives "001"); a negative number gives NoNumber.
NextCounterValue incrementCounterText(std::string_view value, size_t room,
                                      ZeroCounter zero = ZeroCounter::GivesNothing);

struct CounterNumber {
  CounterOutcome outcome = CounterOutcome::NoNumber;
  std::string value;    // the number given, without trailing blanks
  std::string counter;  // the counter's value as read under the lock
};

// Reads the text field `field` of the one record of `counterPath`, writes its next value back and
// returns it, under the record lock with the engine's bounded wait. `room` is the widest number the
// caller's target takes (the field's own width bounds it too). Nothing is written unless a number
// is given. Throws xbase::XbaseError (Locked: the engine's message) when the lock does not come free.
CounterNumber advanceTextCounter(const std::string& counterPath, std::string_view field, size_t room,
                                 std::chrono::milliseconds wait = std::chrono::milliseconds(5000),
                                 ZeroCounter zero = ZeroCounter::GivesNothing);

}  // namespace data
