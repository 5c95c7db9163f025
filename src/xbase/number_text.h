// Numbers as text, the same whatever the C library's locale: the point always, as the table
// files write them. Conversions between numbers and text go through here, never through
// printf's %f and %g or strtod, which follow the process locale (a comma under de_DE).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace xbase {

// v with `decimals` digits after the point, as "%.*f" writes it in the C locale.
std::string fixedText(double v, int decimals);
// The same right-aligned in `width` characters ("%*.*f"); a wider number is written whole.
std::string fixedText(double v, int width, int decimals);
// v as "%.*g" writes it in the C locale.
std::string generalText(double v, int precision);

// The number at the start of `text` after blanks, read as strtod reads it in the C locale: a
// sign, digits with one point, an exponent. `taken` gets the bytes read, 0 (and the result 0)
// when no number is there; a number beyond a double reads as an infinity.
double readNumber(std::string_view text, size_t* taken = nullptr);

}  // namespace xbase
