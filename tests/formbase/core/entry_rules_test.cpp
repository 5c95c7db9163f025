// Entry rules of the declared boxes: masks, upper case, number pictures and dates.
#include "formbase/core/entry_rules.h"

#include <gtest/gtest.h>

using namespace formbase;

// A literal is inserted once a further character needs the place behind it: 555 stays as it is,
// 5551 becomes 555-1. A literal typed in the wrong place is dropped and the digits close up. The !
// position turns letters into capitals, and A refuses a digit. Positions count characters, not
// bytes, so the two-byte é fills one X.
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
  for (const auto& c : cases) {
    auto r = conformToMask(c.mask, c.typed);
    if (!c.result) {
      EXPECT_FALSE(r.has_value()) << c.mask << " <- " << c.typed << " gave " << r.value_or("");
    } else {
      // Stops before the dereference below when the mask refused text it should have taken.
      ASSERT_TRUE(r.has_value()) << c.mask << " <- " << c.typed;
      EXPECT_EQ(*r, c.result) << c.mask << " <- " << c.typed;
    }
  }
}

// A picture is first turned into a rule of integer digits, decimals and grouping, and then
// parsing, formatting and the range text work from that rule. Pictures with other characters, or
// empty ones, give no rule.
TEST(EntryRules, NumberPicturesLimitPositionsAndShowGrouping) {
  auto money = numberRuleFromMask("9,999,999.99");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->intDigits, 7);
  EXPECT_EQ(money->decimals, 2);
  EXPECT_TRUE(money->grouping);
  EXPECT_FALSE(numberRuleFromMask("99X9"));
  EXPECT_FALSE(numberRuleFromMask(""));

  // The sign uses an integer position, so 999 takes -12 but not -123. What a comma means depends
  // on the rule: with grouping, 1,234 is 1234, while 12,500 in a box without grouping is 12.5.
  // Where the picture has neither decimals nor grouping, a comma is refused.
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
      // A comma is the decimal mark where it cannot group thousands.
      {"999.9999", "41,5", true, 41.5},
      {"9999.999", "12,500", true, 12.5},             // no grouping in the box
      {"9,999,999.99", "41,5", true, 41.5},
      {"9,999,999.99", "1,234", true, 1234},          // three digits after it: thousands
      {"9,999,999.99", "1,234,567", true, 1234567},
      {"9,999,999.99", "1.234,5", false, 0},          // no separator after the point
      {"9999999", "41,5", false, 0},                  // no decimals, no grouping
      {"999.9999", "1,2,3", false, 0},
      {"999.9999", "0.1", true, 0.1},
  };
  for (const auto& c : cases) {
    // Dereferenced unchecked, so a picture added to this table must be a valid number picture.
    auto rule = *numberRuleFromMask(c.mask);
    auto v = parseNumberText(c.typed, rule);
    EXPECT_EQ(v.has_value(), c.ok) << c.mask << " <- " << c.typed;
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.mask << " <- " << c.typed;
    }
  }
  // Formatting rounds to the picture's decimals and adds its grouping.
  EXPECT_EQ(formatNumberText(1234567.891, *money), "1,234,567.89");
  EXPECT_EQ(formatNumberText(-1234.5, *money), "-1,234.50");
  // Rounds to zero, and the minus sign must go with it.
  EXPECT_EQ(formatNumberText(-0.001, *money), "0.00");
  EXPECT_EQ(formatNumberText(12, *numberRuleFromMask("999")), "12");
  // The lower limit has one integer digit fewer because the sign takes that position: 999.9999
  // reaches down to -99.9999.
  EXPECT_EQ(numberRangeText(*numberRuleFromMask("999.9999")), "from -99.9999 to 999.9999");
  EXPECT_EQ(numberRangeText(*numberRuleFromMask("9999999")), "from -999999 to 9999999");
  EXPECT_EQ(numberRangeText(*money), "from -999,999.99 to 9,999,999.99");
  xbase::FieldDef beglog = xbase::FieldDef::numeric("BEGLOG", 8, 4);
  // A field's width includes the decimal point, so width 8 with 4 decimals leaves 8 - 4 - 1 = 3
  // integer digits.
  NumberRule fromField = numberRuleForField(beglog);
  EXPECT_EQ(fromField.intDigits, 3);
  EXPECT_EQ(fromField.decimals, 4);
}

// Parsing tells an empty date from a bad one. Blank text, with or without the slashes, is accepted
// and gives the empty date; an impossible day or month, a two-digit year or dashes give no value
// at all.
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
    ASSERT_EQ(d.has_value(), c.ok) << c.typed;
    // A refused text holds no date, so the checks below must not touch it.
    if (!c.ok) continue;
    if (c.y == 0) {
      EXPECT_TRUE(d->empty()) << c.typed;
    } else {
      EXPECT_EQ(*d, xbase::Date::fromYmd(c.y, c.m, c.d)) << c.typed;
    }
  }
}

// The text is UTF-8, where é takes two bytes, so converting byte by byte would miss it. The
// capitals of ÿ and œ lie far from their small letters and cannot be reached by a fixed offset.
TEST(EntryRules, UpperCaseCoversWhatTheTablesCodePageHolds) {
  EXPECT_EQ(upperText("main st"), "MAIN ST");
  EXPECT_EQ(upperText("café ñ ÿ œ"), "CAFÉ Ñ Ÿ Œ");
  EXPECT_EQ(upperText("1-2 ß"), "1-2 ß");  // no capital in the code page: kept
}

// The result names the offending characters in the order they occur, followed by the reason. A
// carriage return with its line feed counts as one line break, and a character of several bytes is
// named whole. When both kinds of trouble occur, the two reasons are joined in one sentence. With
// oneLine false, control characters pass, but the code page still applies.
TEST(EntryRules, WhatAFieldCannotStoreIsNamed) {
  using xbase::CodePage;
  struct Case {
    const char* text;
    CodePage page;
    bool oneLine;
    const char* said;  // empty: stored as it is
  } cases[] = {
      {"Éléonore €", CodePage::Cp1252, true, ""},
      {"Жуков", CodePage::Cp1252, true, "\"Ж\", \"у\", \"к\", \"о\", \"в\" - the table's code page has no such character"},
      {"Жуков", CodePage::Cp1251, true, ""},
      {"a \xF0\x9F\x98\x80", CodePage::Cp1252, true, "\"\xF0\x9F\x98\x80\" - the table's code page has no such character"},
      {"A\tB", CodePage::Cp1252, true, "a TAB - a one-line box takes no control characters"},
      {"A\r\nB\x1b\x07\x7f", CodePage::Cp1252, true,
       "a line break, an ESC, a BEL, a DEL - a one-line box takes no control characters"},
      {"line one\r\n\tline two\x1b", CodePage::Cp1252, false, ""},  // a memo keeps its lines and tabs
      {"A\t\xCE\xA9", CodePage::Cp1252, true,
       "a TAB, \"\xCE\xA9\" - a one-line box takes no control characters, and the table's code page has no such "
       "character"},
      {"\xCE\xA9 ok", CodePage::Cp1252, false, "\"\xCE\xA9\" - the table's code page has no such character"},
  };
  for (const Case& c : cases) EXPECT_EQ(unstorableText(c.text, c.page, c.oneLine), c.said) << c.text;
}
