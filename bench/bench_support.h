// Helpers the benchmarks share: the log size they run at and zero-padded numbers for keys.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>

namespace bench {

// CALLWARD_BENCH_RECORDS, or a million calls.
inline int records() {
  const char* e = std::getenv("CALLWARD_BENCH_RECORDS");
  return e ? std::max(1, std::atoi(e)) : 1000000;
}

inline std::string pad(long n, int w) {
  std::string s = std::to_string(n);
  return std::string(size_t(std::max(0, w - int(s.size()))), '0') + s;
}

}  // namespace bench
