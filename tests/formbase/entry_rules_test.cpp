// Entry rules of the declared boxes: masks, upper case, number pictures and dates.
#include "formbase/entry_rules.h"

#include <gtest/gtest.h>

using namespace formbase;

// Checks the text rules behind the boxes as plain functions, with no form or table involved.
// Conforming and parsing return an optional, where no value means the input is refused; an
// accepted blank is a value of its own, zero for a number and the empty date for a date.
// Formatting goes the other way, from value to shown text. Number limits come either from a
// picture or from a field's definition, and the parser and the formatter take the same rule.
TEST(EntryRules, TextMasksInsertTheirLiteralsAndRefuseWhatDoesNotFit) {
  struct Case {
    const char* mask;
    const char* typed;
    const char* result;  // nullptr: refused
  } cases[] = {
      {"999-999-9999", "5551234567", "555-123-4567"},
      {"999-999-9999", "555-123-4567", "555-123-4567"},
      {"999-999-9999", "555", "555"},
      {"999-999-9999", "5551", "555-1"},
      {"999-999-9999", "55-1234567", "551-234-567"},  // a dash after a deletion is dropped
      {"999-999-9999", "555-12a", nullptr},
      {"999-999-9999", "5551234567890", nullptr},     // longer than the mask
      {"!!-99", "ab12", "AB-12"},
      {"AA", "a1", nullptr},
      {"XXX", "é!x", "é!x"},
  };
  // A literal goes in only once a character follows it: 555 stays as typed, while 5551 becomes
  // 555-1.
  for (const auto& c : cases) {
    auto r = conformToMask(c.mask, c.typed);
    if (!c.result) {
      EXPECT_FALSE(r.has_value()) << c.mask << " <- " << c.typed << " gave " << r.value_or("");
    } else {
      ASSERT_TRUE(r.has_value()) << c.mask << " <- " << c.typed;
      EXPECT_EQ(*r, c.result) << c.mask << " <- " << c.typed;
    }
  }
}

TEST(EntryRules, NumberPicturesLimitPositionsAndShowGrouping) {
  // Seven nines stand before the point and two after it; the commas turn grouping on and count as
  // no position. A picture with an X in it, or an empty one, gives no number rule.
  auto money = numberRuleFromMask("9,999,999.99");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->intDigits, 7);
  EXPECT_EQ(money->decimals, 2);
  EXPECT_TRUE(money->grouping);
  EXPECT_FALSE(numberRuleFromMask("99X9"));
  EXPECT_FALSE(numberRuleFromMask(""));

  struct Case {
    const char* mask;
    const char* typed;
    bool ok;
    double value;
  } cases[] = {
      {"9,999,999.99", "1,234,567.89", true, 1234567.89},
      {"9,999,999.99", "12345678", false, 0},  // eight integer digits
      {"9,999,999.99", "1.234", false, 0},     // three decimals
      {"9,999,999.99", "", true, 0},
      {"999", "-12", true, -12},
      {"999", "-123", false, 0},               // the sign takes a position
      {"999", "007", true, 7},                 // leading zeros take none
      {"999", "1.5", false, 0},                // no decimals in the picture
      {"999.9999", "44.0876", true, 44.0876},
      {"999", "1-2", false, 0},
  };
  for (const auto& c : cases) {
    // Dereferenced unchecked, so each mask in the table must be a valid number picture.
    auto rule = *numberRuleFromMask(c.mask);
    auto v = parseNumberText(c.typed, rule);
    EXPECT_EQ(v.has_value(), c.ok) << c.mask << " <- " << c.typed;
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.mask << " <- " << c.typed;
    }
  }
  EXPECT_EQ(formatNumberText(1234567.891, *money), "1,234,567.89");
  EXPECT_EQ(formatNumberText(-1234.5, *money), "-1,234.50");
  // Rounding to two decimals leaves zero, and the minus sign goes with it.
  EXPECT_EQ(formatNumberText(-0.001, *money), "0.00");
  EXPECT_EQ(formatNumberText(12, *numberRuleFromMask("999")), "12");
  xbase::FieldDef beglog = xbase::FieldDef::numeric("BEGLOG", 8, 4);
  NumberRule fromField = numberRuleForField(beglog);
  // Of the 8 positions, 4 are decimals and 1 is the point, which leaves 3 for integer digits.
  EXPECT_EQ(fromField.intDigits, 3);
  EXPECT_EQ(fromField.decimals, 4);
}

TEST(EntryRules, DatesAreShownAsMonthDayYearAndBadDatesAreRefused) {
  EXPECT_EQ(formatDateText(xbase::Date::fromYmd(2021, 7, 4)), "07/04/2021");
  EXPECT_EQ(formatDateText(xbase::Date{}), "");
  struct Case {
    const char* typed;
    bool ok;
    int y, m, d;  // 0: the empty date
  } cases[] = {
      {"07/04/2021", true, 2021, 7, 4}, {"12/31/2099", true, 2099, 12, 31}, {"  /  /    ", true, 0, 0, 0},
      {"", true, 0, 0, 0},              {"02/29/2023", false, 0, 0, 0},     {"13/01/2020", false, 0, 0, 0},
      {"07/04/21", false, 0, 0, 0},     {"07-04-2021", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto d = parseDateText(c.typed);
    // Stops the test on a mismatch, because the lines below dereference the date. A mask with only
    // its slashes filled in counts as blank and is accepted; a two-digit year or dashes are
    // refused.
    ASSERT_EQ(d.has_value(), c.ok) << c.typed;
    if (!c.ok) continue;
    if (c.y == 0) {
      EXPECT_TRUE(d->empty()) << c.typed;
    } else {
      EXPECT_EQ(*d, xbase::Date::fromYmd(c.y, c.m, c.d)) << c.typed;
    }
  }
}

TEST(EntryRules, UpperCaseCoversWhatTheTablesCodePageHolds) {
  EXPECT_EQ(upperText("main st"), "MAIN ST");
  EXPECT_EQ(upperText("café ñ ÿ œ"), "CAFÉ Ñ Ÿ Œ");
  // ß is not spelled out as SS, so the text keeps its length.
  EXPECT_EQ(upperText("1-2 ß"), "1-2 ß");  // no capital in the code page: kept
}
