// Speed of the compound index on a 1,000,000-record call log (CALLWARD_BENCH_RECORDS to change
// the size): the bulk build of all 20 tags, random seeks per tag (found and missing keys), and
// skipping through an order. Yardsticks in the same binary: SQLite building 20 indexes over the
// same keys and looking them up, and a plain std::sort of the same keys. The peak memory of
// the build is measured in a child process that does nothing else.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "bench_peak.h"
#include "data/catalogue.h"
#include "xbase/cdx_build.h"
#include "xbase/dbf_header.h"
#include "xbase/file_io.h"
#include "xbase/index_api.h"
#include "xbase/key_encoding.h"
#include "xbase/record_ranges.h"

using namespace xbase;

namespace {

// Times the building, seeking and skipping of a compound index against SQLite and std::sort over
// keys of the same records. logTable writes or reuses one table per record count; its scan feeds
// the index builds directly and, through KeyBuilder, the sorted keys, the search keys and the
// SQLite rows. The table, index and database files share benchDir and carry the record count in
// their names, so runs of different sizes do not mix. Seeks and skips read the index file the
// build benchmark leaves, or make it themselves when it is missing. Table, database and search
// keys are prepared before the timing loop or with the timer paused.
uint32_t recordCount() {
  const char* e = std::getenv("CALLWARD_BENCH_RECORDS");
  return e ? uint32_t(std::strtoul(e, nullptr, 10)) : 1000000u;
}

// create_directories accepts a folder that already exists, so each path helper can call this
// without a check of its own.
std::string benchDir() {
  std::string d = std::filesystem::temp_directory_path().string() + "/callward-index-bench";
  std::filesystem::create_directories(d);
  return d;
}

struct LogTable {
  TableSchema schema;
  std::vector<TagDef> tags;
  std::string dbf;
  DbfHeader header;
  uint32_t count = 0;

  // The records as a table hands them to a build: by range, read straight from the file.
  RecordScan scan() const {
    // Opened at the first scan and kept in the table, so later scans read through the same handle;
    // the member is mutable because scan is const.
    if (!file) file = openFile(dbf, OpenMode::ReadOnly);
    return RecordScan(fileRangeScan(*file, header, count), count);
  }
  mutable std::shared_ptr<FileHandle> file;
};

// The record must already have its full length, as blankRecord gives it, because the field is
// encoded in place. The field name must exist in the schema: the result of find is dereferenced
// unchecked.
void put(const TableSchema& s, std::string& rec, const char* field, const Value& v) {
  encodeField(*s.find(field), v, reinterpret_cast<uint8_t*>(rec.data()), s.variant());
}

// The log table of the benchmark, written once and reused while its size matches.
const LogTable& logTable() {
  // Built at the first call and shared by all benchmarks of the process, which makes that first
  // call slow; callers make it before their timing loop.
  static LogTable t = [] {
    LogTable t;
    const data::TableDef& def = data::table("zlog");
    t.schema = def.schema();
    t.tags = def.tags;
    t.count = recordCount();
    t.dbf = benchDir() + "/zlog-" + std::to_string(t.count) + ".dbf";
    t.header = newDbfHeader(t.schema, 0x03, false);
    t.header.recordCount = t.count;
    // Header, records and one end byte: with an 800-byte header, 1,000 records of 300 bytes give
    // 800 + 300,000 + 1 = 300,801 bytes.
    uint64_t want = t.header.headerLength + uint64_t(t.count) * t.header.recordLength + 1;
    // Only the size is compared. A change to the values generated below leaves the size as it was,
    // so the old file must be deleted by hand before the change shows.
    if (!std::filesystem::exists(t.dbf) || std::filesystem::file_size(t.dbf) != want) {
      // The fixed seed gives the same draws on each run; adding or moving a draw changes the
      // values of what follows.
      std::mt19937 rng(12345);
      auto pick = [&](const char* prefix, int n) {
        char b[64];
        std::snprintf(b, sizeof b, "%s %d", prefix, int(rng() % uint32_t(n)));
        return std::string(b);
      };
      auto date = [&](int emptyOneIn) {
        // 0 means no empty dates, and testing it first also keeps the modulo from dividing by
        // zero; 5 leaves about one date in five empty, 2 about half.
        if (emptyOneIn && rng() % uint32_t(emptyOneIn) == 0) return Value::null();
        return Value::ofDate(Date{int32_t(2451545 + rng() % 9000)});
      };
      auto phone = [&] {
        char b[16];
        std::snprintf(b, sizeof b, "%03u-%03u-%04u", unsigned(200 + rng() % 800), unsigned(rng() % 1000), unsigned(rng() % 10000));
        return std::string(b);
      };
      // Written under another name and renamed when complete, so a run that stops midway leaves no
      // partial file under the table's name.
      std::string tmp = t.dbf + ".tmp";
      auto f = openFile(tmp, OpenMode::CreateReadWrite);
      std::string head = encodeDbfHeader(t.header);
      f->writeAt(0, head.data(), head.size());
      std::string batch;
      uint64_t at = head.size();
      for (uint32_t r = 1; r <= t.count; ++r) {
        std::string rec = t.schema.blankRecord();
        char logno[16];
        std::snprintf(logno, sizeof logno, "%10u", r);
        put(t.schema, rec, "logno", Value::character(logno));
        put(t.schema, rec, "date", date(0));
        put(t.schema, rec, "takeby", Value::character(pick("USER", 40)));
        put(t.schema, rec, "who", Value::character(pick("USER", 40)));
        put(t.schema, rec, "dept", Value::character(pick("DEPARTMENT", 12)));
        put(t.schema, rec, "phone", Value::character(phone()));
        put(t.schema, rec, "phone2", Value::character(rng() % 3 ? phone() : std::string()));
        put(t.schema, rec, "cname", Value::character(rng() % 4 ? pick("COMPANY", 5000) : std::string()));
        put(t.schema, rec, "lname", Value::character(pick("LAST", 3000)));
        put(t.schema, rec, "fname", Value::character(pick("FIRST", 800)));
        // Cutting to three characters leaves few distinct keys: "W 57" becomes "W 5", so 60
        // numbers shrink to ten values and the tag gets long runs of duplicates.
        put(t.schema, rec, "opno", Value::character(pick("W", 60).substr(0, 3)));
        put(t.schema, rec, "opcode", Value::numeric(double(rng() % 9999999) / 1000));
        put(t.schema, rec, "opdesc", Value::character(pick("WORK CODE", 300)));
        put(t.schema, rec, "route", Value::character(pick("R", 900)));
        put(t.schema, rec, "rdname", Value::character(pick("ROAD", 4000)));
        put(t.schema, rec, "datedue", date(5));
        put(t.schema, rec, "city", Value::character(pick("CITY", 150)));
        put(t.schema, rec, "state", Value::character(rng() % 2 ? "MI" : "OH"));
        put(t.schema, rec, "zip", Value::character(std::to_string(48000 + rng() % 900)));
        put(t.schema, rec, "wonumber", Value::character(rng() % 2 ? pick("WO", 900000) : std::string()));
        put(t.schema, rec, "priority", Value::character(pick("PRIORITY", 6)));
        put(t.schema, rec, "twp", Value::character(pick("T", 30).substr(0, 3)));
        put(t.schema, rec, "ad1", Value::character(std::to_string(rng() % 9999) + " " + pick("STREET", 3000)));
        put(t.schema, rec, "dated", date(2));
        batch += rec;
        // Records are gathered into writes of a little over 8 MB; the second condition writes out
        // the remainder at the last record.
        if (batch.size() > (8u << 20) || r == t.count) {
          f->writeAt(at, batch.data(), batch.size());
          at += batch.size();
          batch.clear();
        }
      }
      char eof = 0x1A;
      f->writeAt(at, &eof, 1);
      // The handle is released before the rename, so the file is complete under its temporary name
      // first.
      f.reset();
      std::filesystem::rename(tmp, t.dbf);
    }
    return t;
  }();
  return t;
}

// All keys of one tag in record order (FOR conditions applied), for the yardsticks.
struct TagKeys {
  // Key length in bytes; key i starts at i * kl in keys and belongs to record recnos[i]. With a
  // length of 10, key 3 is bytes 30 to 39.
  int kl = 0;
  std::string keys;
  std::vector<uint32_t> recnos;
};
TagKeys keysOf(const LogTable& t, const TagDef& d) {
  KeyBuilder kb(d.keyExpr, d.forExpr, t.schema);
  TagKeys k;
  k.kl = kb.length();
  // Room for a key from every record, the most a tag can have, so the buffer does not move while
  // it grows.
  k.keys.reserve(size_t(t.count) * size_t(k.kl));
  t.scan()([&](uint32_t r, const RecordSource& rec) {
    // A record the FOR condition leaves out adds neither a key nor a number, which keeps the two
    // arrays in step.
    if (!kb.includes(rec)) return;
    size_t at = k.keys.size();
    k.keys.resize(at + size_t(k.kl));
    kb.build(rec, reinterpret_cast<uint8_t*>(k.keys.data() + at));
    k.recnos.push_back(r);
  });
  return k;
}

std::string cdxPath() { return benchDir() + "/zlog-" + std::to_string(recordCount()) + ".cdx"; }

// The same build as a step of its own, to read its peak memory alone.
void runPeakStep(const std::string& step) {
  // The exception ends the child with code 1, which the parent reports as a peak of -1.
  if (step != "build") throw std::runtime_error("no step " + step);
  // The parent has already called logTable, so the child finds the finished table and its peak
  // does not include writing one.
  const LogTable& t = logTable();
  // A file name of its own keeps the index used by the seek benchmarks untouched.
  buildIndexFile(cdxPath() + ".mem", t.schema, CodePage::Cp1252, t.tags, t.scan());
  std::filesystem::remove(cdxPath() + ".mem");
}

// The time of the build's own reading of the records: the same scan with nothing done per record.
double loadSeconds(const LogTable& t) {
  auto t0 = std::chrono::steady_clock::now();
  size_t sum = 0;
  // One byte of each record goes into a sum that is kept, so the compiler cannot drop the read.
  t.scan()([&](uint32_t, const RecordSource& rec) { sum += rec.record()[1]; });
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The build of all 20 tags with its peak memory (a build of its own in a child process) and the
// part of its time that is reading the records.
void BM_Build20Tags(benchmark::State& state) {
  const LogTable& t = logTable();
  for (auto _ : state) buildIndexFile(cdxPath(), t.schema, CodePage::Cp1252, t.tags, t.scan());
  state.counters["records"] = t.count;
  // Filled in after the loop, so neither this extra scan nor the child's build counts in the
  // measured time.
  state.counters["load_s"] = loadSeconds(t);
  state.counters["peak_MB"] = benchpeak::peakMbOfStep("build");
}
BENCHMARK(BM_Build20Tags)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The floor: std::sort of each tag's precomputed keys (key bytes, then record), one thread.
void BM_PlainSortOfTheSameKeys(benchmark::State& state) {
  const LogTable& t = logTable();
  for (auto _ : state) {
    for (const TagDef& d : t.tags) {
      state.PauseTiming();
      TagKeys k = keysOf(t, d);
      std::vector<uint32_t> idx(k.recnos.size());
      // Positions in the key array are sorted, not record numbers, since a FOR condition can leave
      // gaps in the numbers.
      for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
      size_t kl = size_t(k.kl);
      state.ResumeTiming();
      std::sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) {
        int c = std::memcmp(k.keys.data() + a * kl, k.keys.data() + b * kl, kl);
        // Equal keys fall back to the record number, so duplicates have one fixed order.
        return c ? c < 0 : k.recnos[a] < k.recnos[b];
      });
      benchmark::DoNotOptimize(idx.data());
    }
  }
}
BENCHMARK(BM_PlainSortOfTheSameKeys)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- SQLite: a table of the 20 encoded keys per record, one index per key column ---
struct Sqlite {
  sqlite3* db = nullptr;
  // Statements must be finalized before this runs: sqlite3_close refuses to close a connection
  // that still has some.
  ~Sqlite() { sqlite3_close(db); }
  void exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      // The message is copied before SQLite's buffer is freed, as the exception outlives it.
      std::string e = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error(e);
    }
  }
};

std::string sqlitePath() { return benchDir() + "/zlog-" + std::to_string(recordCount()) + ".sqlite"; }

// Loads the rows (untimed) into a fresh database; returns the open database.
std::unique_ptr<Sqlite> loadSqlite(const LogTable& t) {
  std::filesystem::remove(sqlitePath());
  auto s = std::make_unique<Sqlite>();
  sqlite3_open(sqlitePath().c_str(), &s->db);
  // The database is made anew each time, so it can do without a journal. A negative cache size
  // counts KiB: 262,144 KiB is 256 MB.
  s->exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;");
  std::string cols, qs;
  for (size_t i = 0; i < t.tags.size(); ++i) {
    cols += std::string(i ? "," : "") + "k" + std::to_string(i) + " BLOB";
    qs += std::string(i ? "," : "") + "?";
  }
  s->exec("CREATE TABLE zlog(recno INTEGER PRIMARY KEY," + cols + ")");
  std::vector<KeyBuilder> kbs;
  for (const TagDef& d : t.tags) kbs.emplace_back(d.keyExpr, d.forExpr, t.schema);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(s->db, ("INSERT INTO zlog VALUES(?," + qs + ")").c_str(), -1, &ins, nullptr);
  s->exec("BEGIN");
  // Lives outside the scan's callback because SQLITE_STATIC makes SQLite keep only the pointer:
  // the bytes must stay put until the step has run.
  std::vector<std::string> keys(kbs.size());
  t.scan()([&](uint32_t r, const RecordSource& rec) {
    sqlite3_bind_int64(ins, 1, r);
    for (size_t i = 0; i < kbs.size(); ++i) {
      keys[i] = kbs[i].key(rec);
      // Parameters count from 1 and the first is the record number, so tag 0 binds to parameter 2.
      sqlite3_bind_blob(ins, int(i) + 2, keys[i].data(), int(keys[i].size()), SQLITE_STATIC);
    }
    sqlite3_step(ins);
    sqlite3_reset(ins);
  });
  s->exec("COMMIT");
  sqlite3_finalize(ins);
  return s;
}

void BM_SqliteBuild20Indexes(benchmark::State& state) {
  const LogTable& t = logTable();
  for (auto _ : state) {
    state.PauseTiming();
    // loadSqlite removes the old file first, so the timed statements start from a table without
    // these indexes.
    auto s = loadSqlite(t);
    state.ResumeTiming();
    for (size_t i = 0; i < t.tags.size(); ++i)
      s->exec("CREATE INDEX i" + std::to_string(i) + " ON zlog(k" + std::to_string(i) + ", recno)");
  }
}
BENCHMARK(BM_SqliteBuild20Indexes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// 10,000 search keys per tag: half taken from records, half altered to miss.
std::vector<std::vector<std::string>> searchKeys(const LogTable& t) {
  // Computed once from a fixed seed, so the index and SQLite are asked for the same keys in the
  // same order.
  static std::vector<std::vector<std::string>> all = [&] {
    std::vector<std::vector<std::string>> out;
    std::mt19937 rng(99);
    for (const TagDef& d : t.tags) {
      TagKeys k = keysOf(t, d);
      std::vector<std::string> v;
      for (int i = 0; i < 10000; ++i) {
        size_t at = rng() % k.recnos.size();
        std::string key = k.keys.substr(at * size_t(k.kl), size_t(k.kl));
        // Only the last byte changes, so an altered key still shares its beginning with a real
        // one: a trailing blank, 0x20, becomes 0x7A.
        if (i % 2) key[size_t(k.kl) - 1] = char(uint8_t(key[size_t(k.kl) - 1]) ^ 0x5A);
        v.push_back(key);
      }
      out.push_back(std::move(v));
    }
    return out;
  }();
  return all;
}

void ensureIndex(const LogTable& t) {
  // Existence alone decides: after a change to the tags or the index format, run the build
  // benchmark or delete the file first.
  if (!std::filesystem::exists(cdxPath())) buildIndexFile(cdxPath(), t.schema, CodePage::Cp1252, t.tags, t.scan());
}

// Arg 1: the index of a table held exclusively (cached pages are used without a look at the
// file); 0: shared (the change counter is read once per seek).
void BM_Seek10000PerTag(benchmark::State& state) {
  const LogTable& t = logTable();
  ensureIndex(t);
  auto keys = searchKeys(t);
  auto idx = openStructuralIndex(cdxPath(), t.schema, CodePage::Cp1252, true);
  idx->setExclusive(state.range(0) == 1);
  size_t found = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < t.tags.size(); ++i) {
      // A new walker per tag and pass, so its creation is part of the time, spread over 10,000
      // seeks.
      auto w = idx->walker(t.tags[i].name);
      for (const std::string& k : keys[i]) found += w->seek(k);
    }
  }
  state.counters["seeks"] = double(t.tags.size() * 10000);
  // The rate is inverted into seconds per seek: 200,000 seeks in 0.1 s give 5e-7, that is 500 ns.
  state.counters["ns_per_seek"] =
      benchmark::Counter(double(t.tags.size() * 10000) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Divided by the passes, so the figure does not depend on how many iterations the library chose.
  state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_Seek10000PerTag)->Arg(1)->Arg(0)->ArgName("exclusive")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SqliteLookup10000PerIndex(benchmark::State& state) {
  const LogTable& t = logTable();
  auto keys = searchKeys(t);
  if (!std::filesystem::exists(sqlitePath() + ".indexed")) {
    auto s = loadSqlite(t);
    for (size_t i = 0; i < t.tags.size(); ++i)
      s->exec("CREATE INDEX i" + std::to_string(i) + " ON zlog(k" + std::to_string(i) + ", recno)");
    // An empty marker file, made only after the last index, so a load that stops midway here is
    // repeated on the next run.
    std::fclose(std::fopen((sqlitePath() + ".indexed").c_str(), "w"));
  }
  Sqlite s;
  sqlite3_open(sqlitePath().c_str(), &s.db);
  // The cache size belongs to the connection, so it is set again here to match the one used for
  // loading.
  s.exec("PRAGMA cache_size=-262144;");
  std::vector<sqlite3_stmt*> q(t.tags.size());
  for (size_t i = 0; i < t.tags.size(); ++i) {
    std::string c = std::string("k").append(std::to_string(i));
    // Asks for the first key not below the one sought, lowest record first. A missing key
    // therefore still returns a row unless it lies past the last key, so rows is not a count of
    // exact matches.
    sqlite3_prepare_v2(s.db, ("SELECT recno FROM zlog WHERE " + c + " >= ? ORDER BY " + c + ", recno LIMIT 1").c_str(),
                       -1, &q[i], nullptr);
  }
  size_t rows = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < t.tags.size(); ++i) {
      for (const std::string& k : keys[i]) {
        sqlite3_bind_blob(q[i], 1, k.data(), int(k.size()), SQLITE_STATIC);
        rows += sqlite3_step(q[i]) == SQLITE_ROW;
        // A statement must be reset after a step before its parameter can be bound again.
        sqlite3_reset(q[i]);
      }
    }
  }
  for (auto* st : q) sqlite3_finalize(st);
  state.counters["ns_per_lookup"] =
      benchmark::Counter(double(t.tags.size() * 10000) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_SqliteLookup10000PerIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Skip100000InOrder(benchmark::State& state) {
  const LogTable& t = logTable();
  ensureIndex(t);
  auto idx = openStructuralIndex(cdxPath(), t.schema, CodePage::Cp1252, true);
  idx->setExclusive(state.range(0) == 1);
  uint64_t sum = 0;
  for (auto _ : state) {
    auto w = idx->walker("name1");
    w->first();
    // An order with fewer than 100,000 entries ends the pass early, and the time then covers fewer
    // skips.
    for (int i = 0; i < 100000 && w->valid(); ++i) {
      sum += w->recno();
      w->next();
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Skip100000InOrder)->Arg(1)->Arg(0)->ArgName("exclusive")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// benchMain looks for a peak step before the benchmark library sees the arguments, so the child
// runs runPeakStep alone and no benchmarks.
int main(int argc, char** argv) { return benchpeak::benchMain(argc, argv, runPeakStep); }
