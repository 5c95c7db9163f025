/*
 * Turns field definitions, counts, a page choice and a time into the strings and codes of the
 * workbook's layout. The functions keep no state and can be called in any order, but totalFormula
 * relies on the records starting at row 3.
 */
#include "data/xlsx_layout.h"

#include <cstdio>

namespace data {

std::string columnLetter(int column) {
  std::string s;
  // There is no zero digit, hence n - 1 at each step: 52 gives 51 % 26 = 25, "Z", then 51 / 26 =
  // 1, "A", so "AZ". Zero or less gives "".
  for (int n = column; n > 0; n = (n - 1) / 26) s.insert(s.begin(), char('A' + (n - 1) % 26));
  return s;
}

std::string columnFormat(const xbase::FieldDef& f) {
  using T = xbase::FieldType;
  switch (f.type) {
    case T::Numeric:
    case T::Float:
    case T::Double:
      return f.decimals == 0 ? "0" : "0." + std::string(f.decimals, '0');
    case T::Integer:
      return "0";
    case T::Currency:
      return "$#,##0.00";
    case T::Date:
    case T::DateTime:
      return "yyyy/mm/dd;@";
    default:
      return "@";
  }
}

bool hasTotal(const xbase::FieldDef& f) {
  using T = xbase::FieldType;
  // Float and Double columns get a number format from columnFormat but no total.
  return f.type == T::Numeric || f.type == T::Integer || f.type == T::Currency;
}

std::string totalFormat(const xbase::FieldDef& f) {
  if (f.type == xbase::FieldType::Currency) return "$#,##0.00";
  if (f.type == xbase::FieldType::Numeric && f.decimals > 0) return "#,##0." + std::string(f.decimals, '0');
  return "#,##0";
}

std::string totalFormula(int column, int records) {
  std::string c = columnLetter(column);
  // The first record is on row 3, so the last is on row records + 2.
  return "=SUM(" + c + "3:" + c + std::to_string(records + 2) + ")";
}

PageSetup pageSetupFor(int choice) {
  switch (choice) {
    case 2: return {1, 2};
    case 3: return {5, 1};
    case 4: return {5, 2};
    default: return {1, 1};
  }
}

std::string creationStamp(const std::tm& when) {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  char time[16];
  // Only hours after 12 lose their leading zero: 14:05 gives "2:05pm", 9:05 gives "09:05am". Noon
  // stays "12:00pm" and midnight reads "00:00am".
  if (when.tm_hour > 12)
    std::snprintf(time, sizeof time, "%d:%02d", when.tm_hour - 12, when.tm_min);
  else
    std::snprintf(time, sizeof time, "%02d:%02d", when.tm_hour, when.tm_min);
  return std::string("Created on ") + kDays[when.tm_wday % 7] + ", " + kMonths[when.tm_mon % 12] + " " +
         std::to_string(when.tm_mday) + ", " + std::to_string(when.tm_year + 1900) + " @ " + time +
         (when.tm_hour >= 12 ? "pm" : "am");
}

}  // namespace data
