// Display formats of report fields and their spreadsheet formats.
#include <gtest/gtest.h>

#include "platform/report/display_format.h"

namespace report {
namespace {

using xbase::Value;

// Checks, from tables of values and pictures, the text formatValue shows for a field and the
// number format spreadsheetFormat gives for the same picture. A value's kind decides how its
// format string is read, and an empty format falls back on a default for that kind.
TEST(DisplayFormat, FormatsValues) {
  struct Case {
    Value v;
    std::string format;
    // Matters here where the format is empty: 3 shows 12.5 as 12.500, while -1 sets no number of
    // decimals and leaves 12.5.
    int decimals;
    const char* shown;
  } cases[] = {
      {Value::numeric(1234567.891), "9,999,999.99", -1, "1,234,567.89"},
      {Value::numeric(-1234.5), "9,999,999.99", -1, "-1,234.50"},
      {Value::numeric(-0.001), "999.99", -1, "0.00"},       // no negative zero
      {Value::numeric(12345678), "9,999,999.99", -1, "************"},  // too wide: asterisks
      {Value::numeric(999.996), "999.99", -1, "******"},    // rounds up past the picture
      {Value::numeric(5), "$9,999.99", -1, "$5.00"},
      {Value::numeric(0.25), ".99", -1, ".25"},
      {Value::numeric(42), "999", -1, "42"},
      {Value::numeric(12.5), "", 3, "12.500"},             // the field's own decimals
      {Value::numeric(12.5), "", -1, "12.5"},
      {Value::numeric(7), "", -1, "7"},
      {Value::ofDate(xbase::Date::fromYmd(2024, 3, 7)), "", -1, "03/07/2024"},
      {Value::ofDate(xbase::Date::fromYmd(2024, 3, 7)), "yyyy-MM-dd", -1, "2024-03-07"},
      {Value::ofDate(xbase::Date{}), "", -1, ""},
      {Value::dateTime(xbase::Date::fromYmd(2024, 3, 7), (15 * 3600 + 4 * 60) * 1000), "", -1, "03/07/2024 03:04 PM"},
      {Value::character("smith   "), "", -1, "smith"},
      {Value::character("smith"), "@!", -1, "SMITH"},
      {Value::character("caf\xe9"), "", -1, "caf\xc3\xa9"},  // table bytes (1252) to UTF-8
      {Value::boolean(true), "", -1, "Y"},
      {Value::boolean(false), "Yes/No", -1, "No"},
      {Value::null(), "999", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + " -> " + c.shown);
    EXPECT_EQ(formatValue(c.v, c.format, c.decimals).toStdString(), c.shown);
  }
}

TEST(DisplayFormat, SpreadsheetFormats) {
  using K = xbase::ValueKind;
  // Only the grouping and the decimals carry over; the number of nines, which limits the width in
  // formatValue, does not.
  EXPECT_EQ(spreadsheetFormat(K::Numeric, "9,999,999.99"), "#,##0.00");
  EXPECT_EQ(spreadsheetFormat(K::Numeric, "999"), "0");
  // The dollar sign comes out with one backslash before it, doubled here only for the C++ literal.
  EXPECT_EQ(spreadsheetFormat(K::Numeric, "$9,999.99"), "\\$#,##0.00");
  EXPECT_EQ(spreadsheetFormat(K::Numeric, "", 3), "0.000");
  EXPECT_EQ(spreadsheetFormat(K::Numeric, ""), "");
  EXPECT_EQ(spreadsheetFormat(K::Date, ""), "mm/dd/yyyy");
  // Qt's AP becomes AM/PM, and months and minutes both end up as a lower-case mm.
  EXPECT_EQ(spreadsheetFormat(K::DateTime, "MM/dd/yyyy hh:mm AP"), "mm/dd/yyyy hh:mm AM/PM");
}

}  // namespace
}  // namespace report
