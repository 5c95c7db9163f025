// Display formats of report fields: number pictures ("9,999,999.99", "$999.99"), date and time
// formats in Qt's notation ("MM/dd/yyyy", "hh:mm AP"), "@!" for upper case, and the matching
// spreadsheet number formats. Character values are table bytes (code page 1252) and come out
// as QString.
#pragma once
#include <string>

#include <QString>

#include "xbase/value.h"

namespace report {

struct NumberPicture {
  int intDigits = 0;  // digit positions before the point
  int decimals = 0;
  bool grouping = false;   // a comma among the digits
  std::string prefix;      // literal text before the first digit ("$")
  std::string suffix;      // literal text after the last digit ("%")
  bool valid = false;
};
NumberPicture parseNumberPicture(const std::string& picture);

// `decimalsHint` is used for numbers without a picture (the field's own decimals; -1 when unknown).
QString formatValue(const xbase::Value& v, const std::string& format, int decimalsHint = -1);

// Spreadsheet number format for a value kind and a layout format ("" for the general format).
std::string spreadsheetFormat(xbase::ValueKind kind, const std::string& format, int decimalsHint = -1);

}  // namespace report
