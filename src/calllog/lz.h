// `lz`: a non-negative number with implied decimal places as zero-padded digits, as the browse
// forms write dates' month and day and vendor and employee numbers into their bounds.
#pragma once
#include <string>

namespace calllog {

// value x 10^places, rounded to a whole number, left-filled with "0" to `width` characters:
// lz(12.5, 8, 3) = "00012500". A negative value gives all zeros and one too wide for `width`
// all nines, the open From and To bounds the readers take them for.
std::string lz(double value, int width, int places = 0);

}  // namespace calllog
