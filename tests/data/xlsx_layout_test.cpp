/*
 * Checks the pure layout rules of the workbook, with no file written: column letters, number
 * formats, total formulas, page setup and the creation stamp. Each test runs a table of inputs and
 * expected results.
 */
#include "data/xlsx_layout.h"

#include <gtest/gtest.h>

using namespace data;
using xbase::FieldDef;

TEST(XlsxLayout, ColumnLetters) {
  struct Case { int n; const char* letters; } cases[] = {
      {1, "A"}, {3, "C"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {79, "CA"}, {255, "IU"}};
  for (auto c : cases) EXPECT_EQ(columnLetter(c.n), c.letters) << c.n;
}

// Numeric, integer and currency fields get a total, and a numeric field's decimals set the zeros
// after the point. Totals add thousands grouping to the column's format.
TEST(XlsxLayout, FormatsAndTotalsByFieldType) {
  struct Case { FieldDef f; const char* column; bool total; const char* totalFmt; } cases[] = {
      {FieldDef::character("name", 10), "@", false, ""},
      {FieldDef::logical("done"), "@", false, ""},
      {FieldDef::numeric("qty", 5), "0", true, "#,##0"},
      {FieldDef::numeric("amt", 10, 2), "0.00", true, "#,##0.00"},
      {FieldDef::numeric("pt", 8, 4), "0.0000", true, "#,##0.0000"},
      {FieldDef::integer("cnt"), "0", true, "#,##0"},
      {FieldDef::currency("cost"), "$#,##0.00", true, "$#,##0.00"},
      {FieldDef::date("date"), "yyyy/mm/dd;@", false, ""},
      {FieldDef::dateTime("stamp"), "yyyy/mm/dd;@", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(columnFormat(c.f), c.column) << c.f.name;
    EXPECT_EQ(hasTotal(c.f), c.total) << c.f.name;
    if (c.total) {
      EXPECT_EQ(totalFormat(c.f), c.totalFmt) << c.f.name;
    }
  }
  // Data begins on row 3, so ten rows end at 3 + 10 - 1 = 12 and a single row gives a range of one
  // cell.
  EXPECT_EQ(totalFormula(3, 10), "=SUM(C3:C12)");
  EXPECT_EQ(totalFormula(53, 1), "=SUM(BA3:BA3)");
}

// Choices outside 1 to 4 fall back to the setup of choice 1.
TEST(XlsxLayout, PageChoices) {
  struct Case { int choice, paper, orientation; } cases[] = {
      {1, 1, 1}, {2, 1, 2}, {3, 5, 1}, {4, 5, 2}, {0, 1, 1}, {7, 1, 1}, {-2, 1, 1}};
  for (auto c : cases) {
    auto p = pageSetupFor(c.choice);
    EXPECT_EQ(p.paper, c.paper) << c.choice;
    EXPECT_EQ(p.orientation, c.orientation) << c.choice;
  }
}

// Afternoon hours lose 12 and have no leading zero, while morning hours keep two digits: 14:05 is
// 2:05pm, but 9:05 is 09:05am and half past midnight is 00:30am.
TEST(XlsxLayout, CreationStamp) {
  auto at = [](int hour, int minute) {
    std::tm t{};
    t.tm_year = 124;  // 2024
    t.tm_mon = 2;     // March
    t.tm_mday = 4;
    t.tm_wday = 1;    // Monday
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
  };
  struct Case { int h, m; const char* time; } cases[] = {
      {14, 5, "2:05pm"}, {9, 5, "09:05am"}, {12, 0, "12:00pm"}, {0, 30, "00:30am"}, {23, 59, "11:59pm"}, {13, 0, "1:00pm"}};
  for (auto c : cases)
    EXPECT_EQ(creationStamp(at(c.h, c.m)), std::string("Created on Monday, March 4, 2024 @ ") + c.time) << c.h;
}
