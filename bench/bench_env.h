// The environment of the benchmarks: CALLWARD_BENCH_RECORDS sets the table size (1,000,000 when
// unset), CALLWARD_BENCH_DIR the folder of the files they write (a folder of the temp folder).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

inline uint32_t benchRecordCount() {
  const char* n = std::getenv("CALLWARD_BENCH_RECORDS");
  return n ? uint32_t(std::strtoul(n, nullptr, 10)) : 1000000u;
}

inline std::string benchFolder(const char* defaultName) {
  const char* d = std::getenv("CALLWARD_BENCH_DIR");
  std::filesystem::path p = d ? std::filesystem::path(d) : std::filesystem::temp_directory_path() / defaultName;
  std::filesystem::create_directories(p);
  return p.string();
}
