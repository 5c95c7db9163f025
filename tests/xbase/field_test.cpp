/*
 * Checks how single values become the fixed-width bytes of a table record and are read back, along
 * with the date, text and code page helpers underneath. Most tests run a table of cases through a
 * loop. The field tests build a TableSchema, take its blankRecord() and work on that buffer in
 * memory, since the schema settles each field's offset and its variant settles how a memo pointer
 * is stored.
 */
#include "xbase/field.h"

#include <gtest/gtest.h>

#include "xbase/codepage.h"
#include "xbase/value.h"

using namespace xbase;

TEST(Value, DatesRoundTripThroughJulianDays) {
  struct Case { int y, m, d; int32_t jd; } cases[] = {
      {2000, 1, 1, 2451545}, {1970, 1, 1, 2440588}, {2024, 2, 29, 2460370}, {1900, 3, 1, 2415080}};
  for (auto c : cases) {
    Date dt = Date::fromYmd(c.y, c.m, c.d);
    EXPECT_EQ(dt.julian, c.jd) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    dt.toYmd(y, m, d);
    // Packs the three parts into one number, so 2024-02-29 is compared as 20240229 and one check
    // covers year, month and day.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  // Every few hundred days from the first year to the last: each day back to itself.
  for (int32_t jd = Date::fromYmd(1, 1, 1).julian; jd <= Date::fromYmd(9999, 12, 31).julian; jd += 397) {
    int y, m, d;
    Date{jd}.toYmd(y, m, d);
    // About 9,200 days are tried; ASSERT stops at the first bad one instead of reporting all that
    // follow.
    ASSERT_EQ(Date::fromYmd(y, m, d).julian, jd) << y << "-" << m << "-" << d;
  }
  // 2023 is no leap year: the day gives an empty date and does not roll over to 1 March.
  EXPECT_TRUE(Date::fromYmd(2023, 2, 29).empty());
  EXPECT_TRUE(Date::fromDtos("        ").empty());
  EXPECT_EQ(Date::fromDtos("20240304").dtos(), "20240304");
}

TEST(Value, WholeStringTextEquality) {
  EXPECT_TRUE(textEquals("A", "A   "));
  // Trailing blanks do not count, but a longer text is unequal whichever side it stands on, so
  // neither argument acts as a prefix.
  EXPECT_FALSE(textEquals("AB", "A"));
  EXPECT_FALSE(textEquals("A", "AB"));
  EXPECT_LT(textCompare("A", "AB"), 0);
}

TEST(Field, NumbersAreRightAlignedAndOverflowIsRefused) {
  EXPECT_EQ(formatNumber(12.3456, 8, 3), "  12.346");
  // The value rounds to zero and loses its sign, although " -0.00" would also fit the six places.
  EXPECT_EQ(formatNumber(-0.0001, 6, 2), "  0.00");
  EXPECT_EQ(formatNumber(123456, 5, 0), "*****");
  // Widths that just hold the value, and one short of it.
  struct Case { double v; int width, decimals; const char* text; } cases[] = {
      {-12.5, 5, 1, "-12.5"}, {-12.5, 4, 1, "****"},  {0, 5, 3, "0.000"},   {0, 4, 3, "****"},
      {7, 1, 0, "7"},         {-7, 1, 0, "*"},        {0.25, 4, 1, " 0.3"}, {-0.25, 4, 1, "-0.3"}, {-0.04, 5, 1, "  0.0"},
      {999999999999999, 15, 0, "999999999999999"},    {-0.5, 3, 2, "***"},  {-0.5, 5, 2, "-0.50"}};
  // The minus sign takes a place of its own, so -12.5 needs width 5 and turns to stars in width 4.
  // Exact halves go away from zero: 0.25 gives 0.3, where rounding to even would give 0.2.
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.v, c.width, c.decimals), c.text) << c.v << " in " << c.width;
  // Wide results that the short fast path does not take are written out whole.
  std::string wide = formatNumber(1e20, 200, 0);
  EXPECT_EQ(wide, std::string(179, ' ') + "100000000000000000000");
  EXPECT_EQ(formatNumber(1.5, 40, 20), std::string(18, ' ') + "1.50000000000000000000");
  TableSchema s({FieldDef::numeric("qty", 5, 2), FieldDef::character("name", 4)}, TableVariant::Legacy);
  std::string rec = s.blankRecord();
  auto* p = reinterpret_cast<uint8_t*>(rec.data());
  EXPECT_TRUE(encodeField(s.field(0), Value::numeric(-1.5), p, s.variant()));
  EXPECT_EQ(rec.substr(1, 5), "-1.50");
  // 1000.00 needs seven places and qty has five. The refusal leaves the earlier bytes alone; no
  // stars reach the record.
  EXPECT_FALSE(encodeField(s.field(0), Value::numeric(1000), p, s.variant()));
  EXPECT_EQ(rec.substr(1, 5), "-1.50");
  // Text that is too long is cut to the field and still counts as success, unlike a number.
  EXPECT_TRUE(encodeField(s.field(1), Value::character("ABCDEF"), p, s.variant()));
  EXPECT_EQ(rec.substr(6, 4), "ABCD");
  EXPECT_DOUBLE_EQ(decodeField(s.field(0), p, s.variant()).number, -1.5);
}

TEST(Field, MemoPointersInBothVariants) {
  TableSchema cur({FieldDef::memo("notes")}, TableVariant::Current);
  TableSchema old({FieldDef::memo("notes")}, TableVariant::Legacy);
  EXPECT_EQ(cur.field(0).length, 4);
  EXPECT_EQ(old.field(0).length, 10);
  std::string a = cur.blankRecord(), b = old.blankRecord();
  writeMemoRef(cur.field(0), reinterpret_cast<uint8_t*>(a.data()), cur.variant(), 77);
  writeMemoRef(old.field(0), reinterpret_cast<uint8_t*>(b.data()), old.variant(), 77);
  // The Legacy pointer is right-aligned decimal text in ten places, starting after the deletion
  // mark in byte 0.
  EXPECT_EQ(b.substr(1), "        77");
  EXPECT_EQ(readMemoRef(cur.field(0), reinterpret_cast<uint8_t*>(a.data()), cur.variant()), 77u);
  EXPECT_EQ(readMemoRef(old.field(0), reinterpret_cast<uint8_t*>(b.data()), old.variant()), 77u);
}

TEST(CodePage, UpperCasesAccentedLettersOf1252) {
  // 0xFF becomes 0x9F, so the step of 0x20 that takes 0xE9 to 0xC9 does not hold for every letter;
  // 0xF7 is the division sign and stays.
  EXPECT_EQ(upperBytes("abc\xE9\xFF\xF7"), "ABC\xC9\x9F\xF7");
  EXPECT_EQ(cp1252ToUtf8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(utf8ToCp1252("\xC3\xA9\xE2\x82\xAC"), "\xE9\x80");
}

TEST(Field, LookupByNameIgnoresOnlyAsciiLetterCase) {
  TableSchema s({FieldDef::character("a", 1), FieldDef::character("logno", 1), FieldDef::character("abcdefgh", 1),
                 FieldDef::character("abcdefghij", 1), FieldDef::character("x_1@[", 1),
                 FieldDef::character("caf\xe9", 1)},
                TableVariant::Current);
  struct Case { const char* name; int index; } cases[] = {
      {"A", 0}, {"a", 0}, {"LogNo", 1}, {"logno", 1}, {"ABCDEFGH", 2}, {"abcdefgH", 2}, {"abcdefghIJ", 3},
      {"X_1@[", 4}, {"x_1@[", 4}, {"x_1`{", -1},  // '`' and '{' lie beside 'a' and 'z', not letters
      {"CAF\xe9", 5}, {"caf\xc9", -1},            // bytes past ASCII are compared as they are
      {"abcdefghi", -1}, {"logn", -1}, {"", -1}, {"abcdefghijklmnopq", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(s.indexOf(c.name), c.index) << c.name;
    // A hint must not change the result, even 40, which lies beyond the six fields.
    for (size_t hint : {0u, 1u, 3u, 5u, 40u}) EXPECT_EQ(s.indexOf(c.name, hint), c.index) << c.name << " " << hint;
  }
}

TEST(Field, LookupByTheSchemasOwnNamesFindsEachFieldFromAnyHint) {
  // A caller walking fields() passes the schema's own strings; copies and other cases too.
  std::vector<FieldDef> defs;
  for (int i = 0; i < 20; ++i) defs.push_back(FieldDef::character("f" + std::to_string(i), 1));
  TableSchema s(defs, TableVariant::Current);
  for (size_t i = 0; i < s.fieldCount(); ++i) {
    const std::string& own = s.field(i).name;
    std::string copy = own, lower = "f" + std::to_string(i);
    // For the first field i - 1 would wrap round in size_t, so 0 is used there.
    for (size_t hint : {size_t(0), i == 0 ? size_t(0) : i - 1, i, i + 1, size_t(7), size_t(19), size_t(40)}) {
      EXPECT_EQ(s.indexOf(own, hint), int(i)) << own << " " << hint;
      EXPECT_EQ(s.indexOf(copy, hint), int(i)) << own << " " << hint;
      EXPECT_EQ(s.indexOf(lower, hint), int(i)) << own << " " << hint;
      // The view starts at the same address as the schema's own name but is shorter, so an equal
      // address alone must not count as a match.
      EXPECT_EQ(s.indexOf(std::string_view(own).substr(0, 1), hint), -1) << own << " " << hint;
    }
  }
}

TEST(Value, DatesWriteAsEightDigitsOrEightBlanks) {
  struct Case { int y, m, d; const char* text; } cases[] = {
      {2024, 2, 29, "20240229"}, {1, 1, 1, "00010101"}, {999, 12, 31, "09991231"}, {9999, 12, 31, "99991231"}};
  for (const auto& c : cases) EXPECT_EQ(Date::fromYmd(c.y, c.m, c.d).dtos(), c.text) << c.text;
  EXPECT_EQ(Date{}.dtos(), "        ");
}

TEST(Field, ContentsThatReadAsNoValueOfTheirFieldAreNamed) {
  TableSchema schema({FieldDef::date("d"), FieldDef::numeric("n", 8, 2), FieldDef::logical("l")}, TableVariant::Legacy);
  struct Case { int field; std::string bytes; bool readable; } cases[] = {
      {0, "20240229", true},  {0, "        ", true},  {0, "00000000", true}, {0, "20230229", false},
      {0, "2024-1-5", false}, {0, "20241301", false}, {1, "   -1.50", true},  {1, "        ", true},
      {1, "     12.", true},  {1, "  12a.50", false}, {1, "1.2.3   ", false}, {1, "********", false},
      {1, std::string(8, '\0'), false},               {2, "T", true},         {2, "?", true},
      {2, " ", true},         {2, "x", false},        {2, std::string(1, '\0'), false},
  };
  for (const auto& c : cases) {
    std::string rec = schema.blankRecord();
    const FieldDef& f = schema.field(size_t(c.field));
    rec.replace(f.offset, f.length, c.bytes);
    // An empty fault text means readable. The case bytes are as long as their field, so the
    // replace above keeps the record's length and the other fields' offsets.
    EXPECT_EQ(fieldContentFault(f, reinterpret_cast<const uint8_t*>(rec.data())).empty(), c.readable) << c.bytes;
  }
}
