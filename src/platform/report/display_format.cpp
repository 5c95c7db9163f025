// Display formats of report fields and their spreadsheet counterparts.
#include "platform/report/display_format.h"

#include <cmath>
#include <cstdio>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "xbase/codepage.h"
#include "xbase/number_text.h"

namespace report {

// Turns report values into display text and builds the matching spreadsheet number or date format.
// formatValue chooses by the value's kind and hands numbers to formatNumber; spreadsheetFormat
// reads the same picture through parseNumberPicture, so both agree on prefix, suffix, grouping and
// decimals. When a picture does not parse, both fall back on decimalsHint. Nothing is kept between
// calls.
NumberPicture parseNumberPicture(const std::string& picture) {
  NumberPicture p;
  size_t first = picture.find_first_of("9#");
  if (first == std::string::npos) return p;
  if (first > 0 && picture[first - 1] == '.') --first;  // ".99": no digits before the point
  size_t last = picture.find_last_of("9#");
  // Text outside the digit span is kept literally: "$99,999.99" gives prefix "$", five integer
  // digits, two decimals and grouping.
  p.prefix = picture.substr(0, first);
  p.suffix = picture.substr(last + 1);
  bool afterPoint = false;
  for (size_t i = first; i <= last; ++i) {
    char c = picture[i];
    if (c == '9' || c == '#') {
      (afterPoint ? p.decimals : p.intDigits)++;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else if (c == ',' && !afterPoint) {
      p.grouping = true;
    } else {
      // One foreign character inside the span, a second point or a comma after the point rejects
      // the whole picture, not just that part.
      return NumberPicture{};
    }
  }
  // "9." or ".99" are fine; at least one digit somewhere.
  p.valid = p.intDigits + p.decimals > 0;
  return p;
}

namespace {

std::string fixed(double v, int decimals) { return xbase::fixedText(v, decimals); }

std::string group(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out += digits[i];
    // Counts the digits still to come, so commas fall by distance from the right: "1234" gets one
    // after the 1, where three remain.
    int rest = n - 1 - i;
    if (rest > 0 && rest % 3 == 0) out += ',';
  }
  return out;
}

QString formatNumber(double v, const std::string& format, int decimalsHint) {
  if (!std::isfinite(v)) return QStringLiteral("*");
  NumberPicture p = parseNumberPicture(format);
  if (!p.valid) {
    // Without a usable picture a hint of 0 or more fixes the decimals; a negative hint means
    // unknown, and the value decides: 5 prints "5", 2.5 goes through "2.500000" to "2.5".
    if (decimalsHint >= 0) return QString::fromStdString(fixed(v, decimalsHint));
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::fromStdString(fixed(v, 0));
    std::string s = fixed(v, 6);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return QString::fromStdString(s);
  }
  // Formatted without its sign, so that the minus can go between prefix and digits: -1234.5 under
  // "$99,999.99" prints "$-1,234.50".
  std::string s = fixed(std::fabs(v), p.decimals);
  // -0.00 prints as 0.00
  bool negative = v < 0 && s.find_first_not_of("0.") != std::string::npos;
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : s.substr(dot + 1);
  // A picture such as ".99" has no place for the leading zero; left in, it would count as too wide
  // below, and 0.5 would print as asterisks instead of ".50".
  if (ip == "0" && p.intDigits == 0) ip.clear();
  if (static_cast<int>(ip.size()) > p.intDigits) {
    // Too wide for the picture: asterisks, as a printed form shows an overflow.
    return QString(static_cast<int>(format.size()), QLatin1Char('*'));
  }
  std::string out = p.prefix;
  if (negative) out += '-';
  out += p.grouping ? group(ip) : ip;
  if (p.decimals > 0) out += "." + fp;
  out += p.suffix;
  return QString::fromStdString(out);
}

QDate toQDate(xbase::Date d) {
  int y = 0, m = 0, day = 0;
  d.toYmd(y, m, day);
  return QDate(y, m, day);
}

}  // namespace

QString formatValue(const xbase::Value& v, const std::string& format, int decimalsHint) {
  switch (v.kind) {
    case xbase::ValueKind::Null:
      return {};
    case xbase::ValueKind::Character: {
      std::string t = xbase::rtrim(v.text);
      // Upper-casing comes after the conversion, so it works on Unicode characters and not on code
      // page bytes.
      QString s = QString::fromStdString(xbase::cp1252ToUtf8(t));
      if (format == "@!") s = s.toUpper();
      return s;
    }
    case xbase::ValueKind::Numeric:
      return formatNumber(v.number, format, decimalsHint);
    case xbase::ValueKind::Date:
      if (v.date.empty()) return {};
      return toQDate(v.date).toString(QString::fromStdString(format.empty() ? "MM/dd/yyyy" : format));
    case xbase::ValueKind::DateTime: {
      // An empty date blanks the whole value, even if a time of day is set.
      if (v.date.empty()) return {};
      QDateTime dt(toQDate(v.date), QTime::fromMSecsSinceStartOfDay(v.millis));
      return dt.toString(QString::fromStdString(format.empty() ? "MM/dd/yyyy hh:mm AP" : format));
    }
    case xbase::ValueKind::Logical: {
      std::string yes = "Y", no = "N";
      size_t slash = format.find('/');
      // The format splits at its first slash, "Yes/No" giving "Yes" for true; without a slash it
      // is ignored and Y or N is printed.
      if (slash != std::string::npos) {
        yes = format.substr(0, slash);
        no = format.substr(slash + 1);
      }
      return QString::fromStdString(v.logical ? yes : no);
    }
  }
  return {};
}

std::string spreadsheetFormat(xbase::ValueKind kind, const std::string& format, int decimalsHint) {
  if (kind == xbase::ValueKind::Numeric) {
    NumberPicture p = parseNumberPicture(format);
    if (!p.valid) {
      if (decimalsHint > 0) return "0." + std::string(decimalsHint, '0');
      if (decimalsHint == 0) return "0";
      return "";
    }
    std::string out;
    // Each literal character gets a backslash so the spreadsheet shows it instead of reading it as
    // a format code: "$99,999.99" becomes "\$#,##0.00".
    for (char c : p.prefix) (out += '\\') += c;
    out += p.grouping ? "#,##0" : "0";
    if (p.decimals > 0) out += "." + std::string(p.decimals, '0');
    for (char c : p.suffix) (out += '\\') += c;
    return out;
  }
  if (kind == xbase::ValueKind::Date || kind == xbase::ValueKind::DateTime) {
    std::string f = format.empty() ? (kind == xbase::ValueKind::Date ? "MM/dd/yyyy" : "MM/dd/yyyy hh:mm AP") : format;
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
      // Tested before the single letters, and both characters are consumed: "MM/dd/yyyy hh:mm AP"
      // becomes "mm/dd/yyyy hh:mm AM/PM".
      if (f.compare(i, 2, "AP") == 0 || f.compare(i, 2, "ap") == 0) {
        out += "AM/PM";
        ++i;
      } else if (f[i] == 'M') {
        out += 'm';  // month; minutes are already 'mm' in both notations
      } else {
        out += f[i];
      }
    }
    return out;
  }
  return "";
}

}  // namespace report
