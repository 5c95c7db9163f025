// The layout rules of the spreadsheet export, apart from the writing: column letters, number
// formats by field type, the totals row, the page choice and the footer's creation stamp.
#pragma once
#include <ctime>
#include <string>

#include "xbase/field.h"

namespace data {

// 1 -> "A", 26 -> "Z", 27 -> "AA", 53 -> "BA", 255 -> "IU".
std::string columnLetter(int column);

// The number format of a field's whole column.
std::string columnFormat(const xbase::FieldDef& f);
// Numeric, integer and currency columns get a total under the records.
bool hasTotal(const xbase::FieldDef& f);
std::string totalFormat(const xbase::FieldDef& f);
// "=SUM(C3:C12)" for column 3 and 10 records.
std::string totalFormula(int column, int records);

// Page choice 1 letter portrait, 2 letter landscape, 3 legal portrait, 4 legal landscape;
// anything else counts as 1. Paper 1 letter, 5 legal; orientation 1 portrait, 2 landscape.
struct PageSetup {
  int paper = 1;
  int orientation = 1;
};
PageSetup pageSetupFor(int choice);

// "Created on Monday, March 4, 2024 @ 2:05pm".
std::string creationStamp(const std::tm& when);

}  // namespace data
