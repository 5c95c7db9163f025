// The million-call log the browse benchmarks read (CALLWARD_BENCH_RECORDS to change the size,
// CALLWARD_BENCH_DIR the folder): written once, in a child process, and kept while its size
// matches, so the peak memory a benchmark reports is its own.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace bench_log {

using namespace xbase;
namespace fs = std::filesystem;

inline uint32_t recordCount() {
  const char* n = std::getenv("CALLWARD_BENCH_RECORDS");
  return n ? uint32_t(std::strtoul(n, nullptr, 10)) : 1000000u;
}

inline std::string tablePath() {
  const char* d = std::getenv("CALLWARD_BENCH_DIR");
  fs::path dir = (d ? fs::path(d) : fs::temp_directory_path() / "callward-grid-bench") / std::to_string(recordCount());
  fs::create_directories(dir);
  return (dir / "zlog.dbf").string();
}

inline double peakMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

// Creates the empty log with its tags, writes the records straight into the file (names from a
// few thousand, as a county's callers repeat) and builds every tag from them.
inline void writeLog(const std::string& dbf, uint32_t count) {
  const data::TableDef& def = data::table("zlog");
  CreateOptions o;
  o.variant = data::kTableVariant;
  o.tags = def.tags;
  TableSchema schema = def.schema();
  Cursor::create(dbf, schema, o).reset();
  auto f = openFile(dbf, OpenMode::ReadWrite);
  uint8_t head[12];
  readExact(*f, 0, head, sizeof head, "the header");
  uint64_t at = uint64_t(head[8] | head[9] << 8);
  std::mt19937 rng(2024);
  auto put = [&](std::string& rec, const char* field, const Value& v) {
    encodeField(*schema.find(field), v, reinterpret_cast<uint8_t*>(rec.data()), schema.variant());
  };
  auto pick = [&](const char* stem, unsigned n) { return std::string(stem) + std::to_string(rng() % n); };
  std::string batch;
  for (uint32_t r = 1; r <= count; ++r) {
    std::string rec = schema.blankRecord();
    char logno[11];
    std::snprintf(logno, sizeof logno, "%010u", r);
    put(rec, "logno", Value::character(logno));
    put(rec, "lname", Value::character(pick("CALLER", 4000)));
    put(rec, "fname", Value::character(pick("GIVEN", 500)));
    put(rec, "cname", Value::character(pick("FIRM ", 3000)));
    put(rec, "rdname", Value::character(pick("ROAD ", 2500)));
    put(rec, "route", Value::character(pick("R", 700)));
    put(rec, "city", Value::character(pick("TOWN ", 90)));
    put(rec, "dept", Value::character(pick("DEPT ", 10)));
    put(rec, "phone", Value::character("555-" + std::to_string(100 + rng() % 900) + "-" + std::to_string(1000 + rng() % 9000)));
    put(rec, "date", Value::ofDate(Date{int32_t(2455000 + rng() % 5000)}));
    put(rec, "opcode", Value::numeric(double(rng() % 99999) / 100.0));
    batch += rec;
    if (batch.size() >= (16u << 20) || r == count) {
      f->writeAt(at, batch.data(), batch.size());
      at += batch.size();
      batch.clear();
    }
  }
  const char eof = 0x1A;
  f->writeAt(at, &eof, 1);
  uint8_t n[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  f->writeAt(4, n, 4);
  f.reset();
  auto c = Cursor::open(dbf, {}, OpenOptions{.exclusive = true});
  c->reindex();
}

// The log, made in a child process when missing or of another size.
inline const std::string& logTable() {
  static std::string dbf = [] {
    std::string p = tablePath();
    bool fresh = false;
    try {
      auto c = Cursor::open(p, {}, OpenOptions{.readOnly = true});
      fresh = c->recordCount() == recordCount() && c->hasIndex();
    } catch (const std::exception&) {
    }
    if (!fresh) {
      pid_t pid = fork();
      if (pid == 0) {
        try {
          writeLog(p, recordCount());
        } catch (const std::exception& e) {
          std::fprintf(stderr, "writing the log: %s\n", e.what());
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    }
    return p;
  }();
  return dbf;
}

}  // namespace bench_log
