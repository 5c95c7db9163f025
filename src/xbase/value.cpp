/*
 * Turns dates into day numbers and back, and compares, trims, pads and prints the text and numbers
 * of a value. Eight-digit text goes through fromDtos to fromYmd, which rejects impossible dates;
 * the way back runs from dtos through dtosInto to the same calendar arithmetic as toYmd. Both
 * directions treat day number 0 as the empty date. The text functions work on plain bytes and know
 * nothing of code pages.
 */
#include "xbase/value.h"

#include <chrono>
#include <cstring>

#include "xbase/number_text.h"

namespace xbase {

Date Date::fromYmd(int y, int m, int d) {
  if (y <= 0 || m < 1 || m > 12 || d < 1 || d > 31) return {};
  static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > mdays[m - 1] + (m == 2 && leap ? 1 : 0)) return {};
  // Counts years from March, so that a leap day falls at the end: a is 1 for January and February,
  // otherwise 0. For 1 March 2000, yy is 6800 and mm is 0, which gives 2451605.
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return Date{d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045};
}

namespace {

// toYmd for the day numbers where every step stays positive (all from 4713 BC on): in
// unsigned arithmetic, whose divisions are cheaper. False for the others.
[[gnu::always_inline]] inline bool ymdOfUsualDay(int32_t julian, int& y, int& m, int& d) {
  // The lower bound makes a at least 1; the upper one keeps 4 * a + 3 within 32 unsigned bits.
  if (julian <= -32044 || julian >= (1 << 29)) return false;
  uint32_t a = uint32_t(julian + 32044);
  // Splits off centuries, then years, then months from March. Day 2451605 gives a = 2483649, b =
  // 68 and the rest 0, hence 1 March 2000.
  uint32_t b = (4 * a + 3) / 146097;
  uint32_t c = a - 146097 * b / 4;
  uint32_t dd = (4 * c + 3) / 1461;
  uint32_t e = c - 1461 * dd / 4;
  uint32_t mm = (5 * e + 2) / 153;
  d = int(e - (153 * mm + 2) / 5 + 1);
  // Months 10 and 11 are January and February of the next calendar year.
  m = int(mm + 3 - 12 * (mm / 10));
  y = int(100 * b + dd + mm / 10) - 4800;
  return true;
}

}  // namespace

void Date::toYmd(int& y, int& m, int& d) const {
  if (julian == 0) {
    y = m = d = 0;
    return;
  }
  if (ymdOfUsualDay(julian, y, m, d)) return;
  int a = julian + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int dd = (4 * c + 3) / 1461;
  int e = c - 1461 * dd / 4;
  int mm = (5 * e + 2) / 153;
  d = e - (153 * mm + 2) / 5 + 1;
  m = mm + 3 - 12 * (mm / 10);
  y = 100 * b + dd - 4800 + mm / 10;
}

Date Date::fromDtos(std::string_view t) {
  if (t.size() < 8) return {};
  int parts[3] = {0, 0, 0};
  const int lens[3] = {4, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < lens[i]; ++k, ++pos) {
      char c = t[pos];
      if (c < '0' || c > '9') return {};
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  return fromYmd(parts[0], parts[1], parts[2]);
}

std::string Date::dtos() const {
  std::string out(8, ' ');
  dtosInto(out.data());
  return out;
}

void Date::dtosInto(char* out) const {
  if (julian == 0) {
    std::memset(out, ' ', 8);
    return;
  }
  int y, m, d;
  if (!ymdOfUsualDay(julian, y, m, d)) toYmd(y, m, d);
  // Keeps each index inside kDigitPairs; year 12024 writes "2024".
  unsigned uy = y < 0 ? 0 : unsigned(y) % 10000, um = m < 0 ? 0 : unsigned(m) % 100, ud = d < 0 ? 0 : unsigned(d) % 100;
  std::memcpy(out, &kDigitPairs[2 * (uy / 100)], 2);
  std::memcpy(out + 2, &kDigitPairs[2 * (uy % 100)], 2);
  std::memcpy(out + 4, &kDigitPairs[2 * um], 2);
  std::memcpy(out + 6, &kDigitPairs[2 * ud], 2);
}

Date Date::today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int textCompare(std::string_view a, std::string_view b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Past its end a text reads as blanks, so "AB" equals "AB  " but sorts above "AB" followed by
    // a tab.
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

bool textEquals(std::string_view a, std::string_view b) { return textCompare(a, b) == 0; }

std::string numberText(double d) {
  std::string n = fixedText(d, 6);  // std::to_string follows the locale
  // Without a point the zeros belong to the whole number and must stay.
  if (n.find('.') != std::string::npos) {
    n.erase(n.find_last_not_of('0') + 1);
    if (n.back() == '.') n.pop_back();
  }
  return n;
}

std::string rtrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string padRight(std::string_view s, size_t width) {
  std::string r(s.substr(0, std::min(width, s.size())));
  r.resize(width, ' ');
  return r;
}

}  // namespace xbase
