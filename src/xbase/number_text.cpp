// Numbers as text in every locale (see number_text.h).
#include "xbase/number_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace xbase {
namespace {

std::string written(double v, std::chars_format format, int precision) {
  if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  // 1e308 in fixed notation takes 309 digits before the point.
  std::vector<char> buf(size_t(340 + std::max(precision, 0)));
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, format, std::max(precision, 0));
  if (ec != std::errc()) return "*";
  return std::string(buf.data(), end);
}

}  // namespace

std::string fixedText(double v, int decimals) { return written(v, std::chars_format::fixed, decimals); }

std::string fixedText(double v, int width, int decimals) {
  std::string s = fixedText(v, decimals);
  if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

std::string generalText(double v, int precision) {
  return written(v, std::chars_format::general, precision <= 0 ? 1 : precision);
}

double readNumber(std::string_view text, size_t* taken) {
  if (taken) *taken = 0;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool plus = i < text.size() && text[i] == '+';
  if (plus) ++i;
  // from_chars takes no leading plus, and a minus only before the digits.
  if (plus && i < text.size() && text[i] == '-') return 0;
  double v = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (end == first) return 0;
  if (ec == std::errc::result_out_of_range) {
    // Too small for a double is 0; too large is an infinity of its sign.
    std::string_view read(first, size_t(end - first));
    size_t e = read.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
    bool negative = !read.empty() && read[0] == '-';
    v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  if (taken) *taken = size_t(end - text.data());
  return v;
}

}  // namespace xbase
