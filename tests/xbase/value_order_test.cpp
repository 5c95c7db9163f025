// The one order of values: each pair with the order it must give, both ways round.
#include "xbase/value_order.h"

#include <gtest/gtest.h>

using namespace xbase;

namespace {

// One row of the table of cases: the label names the row in a failure, and the order is given one
// way only because the test derives the reverse from it.
struct Pair {
  const char* what;
  Value a, b;
  std::optional<int> order;  // of a against b; nothing: the pair does not compare
};

// These must stay above kPairs: objects in one file are initialised in the order they are defined,
// and the rows copy these dates.
const Date kMay1 = Date::fromYmd(2024, 5, 1), kMay2 = Date::fromYmd(2024, 5, 2);

// Shorter text compares as if padded with blanks: "A\x01" is below "A" because byte 1 meets a
// blank, 32. Bytes count as unsigned: \xC9 is 201, above Z at 90, where a signed char would put it
// below.
const Pair kPairs[] = {
    {"equal text", Value::character("OAK"), Value::character("OAK"), 0},
    {"trailing blanks do not count", Value::character("OAK"), Value::character("OAK   "), 0},
    {"a blank sorts below a letter", Value::character("OA"), Value::character("OAK"), -1},
    {"bytes, not case: upper before lower", Value::character("Oak"), Value::character("oak"), -1},
    {"a byte above 127 sorts above Z", Value::character("ZZZ"), Value::character("\xC9" "L"), -1},
    {"a control byte sorts below a blank", Value::character("A\x01"), Value::character("A"), -1},
    {"numbers", Value::numeric(-0.5), Value::numeric(0), -1},
    {"equal numbers", Value::numeric(2.5), Value::numeric(2.5), 0},
    {"an empty date before every date", Value::ofDate({}), Value::ofDate(kMay1), -1},
    {"dates by day", Value::ofDate(kMay2), Value::ofDate(kMay1), 1},
    {"a date equals its midnight", Value::ofDate(kMay1), Value::dateTime(kMay1, 0), 0},
    {"the time of day after the day", Value::dateTime(kMay1, 1000), Value::dateTime(kMay1, 999), 1},
    {"the day before the time", Value::dateTime(kMay1, 86399000), Value::ofDate(kMay2), -1},
    {"false before true", Value::boolean(false), Value::boolean(true), -1},
    {"equal logicals", Value::boolean(true), Value::boolean(true), 0},
    {"text against a number", Value::character("1"), Value::numeric(1), std::nullopt},
    {"a number against a date", Value::numeric(0), Value::ofDate({}), std::nullopt},
    {"a logical against text", Value::boolean(false), Value::character("F"), std::nullopt},
    {"a null against text", Value::null(), Value::character(""), std::nullopt},
    {"two nulls", Value::null(), Value::null(), std::nullopt},
};

// -1, 0 or 1: the order's sign, which is all a caller may rely on.
std::optional<int> sign(std::optional<int> c) {
  // A pair without an order passes through unchanged, so it is not mistaken for an equal one.
  if (!c) return c;
  return *c < 0 ? -1 : *c > 0 ? 1 : 0;
}

}  // namespace

TEST(ValueOrder, EachPairOrdersTheSameBothWaysRound) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(sign(compareValues(p.a, p.b)), p.order);
    // Swapping the values must flip the sign: -1 becomes 1, and 0 stays 0. A pair that does not
    // compare must not compare the other way round either.
    EXPECT_EQ(sign(compareValues(p.b, p.a)), p.order ? std::optional<int>(-*p.order) : std::nullopt);
  }
}
