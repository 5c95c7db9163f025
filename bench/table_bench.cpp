// Table engine speed against SQLite on the log's record: 1,000,000 appends with every field of
// `zlog` (memos on a third of the records), a full sequential scan reading every field, and
// 100,000 random go-to-record reads; the same three on SQLite (one file, one transaction for
// the appends). CALLWARD_BENCH_DIR sets the folder (default: the temp folder),
// CALLWARD_BENCH_RECORDS the table size. Each benchmark reports the process's peak memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_env.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

uint32_t recordCount() { return benchRecordCount(); }

// Both engines' files go into this one folder.
std::string benchDir() { return benchFolder("callward-table-bench"); }

// The figure is the highest the process has reached so far and never falls, so a benchmark's
// result includes the peaks of those run before it. Linux gives ru_maxrss in kilobytes, hence the
// division.
double peakMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

// The fields of the log record, in the older format the tables are written in.
std::vector<FieldDef> zlogFields() {
  auto C = [](const char* n, int w) { return FieldDef::character(n, w); };
  auto N = [](const char* n, int w, int d) { return FieldDef::numeric(n, w, d); };
  auto D = [](const char* n) { return FieldDef::date(n); };
  auto M = [](const char* n) { return FieldDef::memo(n); };
  return {C("logno", 10), D("date"), C("time", 8), C("takeby", 30), C("dept", 30), C("who", 30), C("cname", 40),
          C("phone", 12), C("ext", 6), C("phone2", 12), C("ext2", 6), C("priority", 30), M("notes"), D("dated"),
          C("ad1", 30), C("ad2", 30), C("city", 25), C("state", 2), C("zip", 10), C("opno", 3), N("opcode", 8, 3),
          C("opdesc", 30), C("fname", 15), C("lname", 15), N("vendorno", 7, 0), C("fax", 12), C("email", 60),
          C("route", 7), C("rdname", 32), C("location", 30), C("toloc", 30), N("log_point", 8, 4),
          C("loccode", 15), C("twp", 3), D("datedue"), C("wonumber", 16), C("callinst", 60), C("loc2", 60),
          C("culv_no", 20), C("bridge", 20), C("sign_no", 20), C("guard_no", 20), C("invoice", 15),
          N("payables", 12, 2), N("receivable", 12, 2), M("actions"), D("contact"), C("posfeed", 1),
          M("picfile"), M("picfile2"), C("pic1cap", 40), C("pic2cap", 40), M("gpspic"), N("latitude", 20, 8),
          N("longitude", 20, 8), D("gpsdate"), M("gpsnotes"), C("address", 100), M("pdffile"), C("sort1", 40),
          C("sort2", 40)};
}

// The value of field f for record i: text of about half the width, numbers and dates varying.
Value sampleValue(const FieldDef& f, uint32_t i) {
  // Memo fields fall to the default and give null; their text comes from memoText instead.
  switch (f.type) {
    case FieldType::Character: {
      std::string s = f.name + "-" + std::to_string(i);
      // The resize both cuts and pads. A field of width 30 always gets 15 characters, and with i =
      // 5 a shorter text is filled up with F. The lower limit of 1 keeps a one-character field
      // from becoming empty.
      s.resize(std::max<size_t>(1, f.length / 2), char('A' + i % 26));
      return Value::character(s);
    }
    case FieldType::Numeric:
      // For i = 1000, a field with decimals gets 0.3 and one without gets 1000. The largest values
      // are 99.6 and 999982.
      return Value::numeric(f.decimals ? double(i % 997) / 10.0 : double(i % 999983));
    case FieldType::Date:
      // Day numbers run through 9,000 consecutive days and then start again.
      return Value::ofDate(Date{int32_t(2451545 + i % 9000)});
    default:
      return Value::null();
  }
}

// Whole phrases are added until the length reaches 120 + i % 80, so the text can run a few
// characters over. For i = 1 and which = 0 the opening has 33 characters, the target is 121, and
// ten phrases of 9 bring it to 123.
std::string memoText(uint32_t i, int which) {
  std::string s = "Caller reports item " + std::to_string(i) + (which ? " / action taken" : " / message") + ": ";
  while (s.size() < 120 + i % 80) s += "and more ";
  return s;
}

// Both engines ask this same question, so memos land on the same records: 3, 6, 9 and so on.
bool hasMemo(uint32_t i) { return i % 3 == 0; }

const std::string& xbasePath() {
  static std::string p = benchDir() + "/zlog.dbf";
  return p;
}
const std::string& sqlitePath() {
  static std::string p = benchDir() + "/zlog.sqlite";
  return p;
}

// exclusive: 0 shared with a commit per record, 1 exclusive, 2 shared with a commit per 1,000.
void appendXbase(uint32_t n, int mode) {
  bool exclusive = mode == 1;
  // Every mode begins by creating the table. Mode 1 keeps this cursor, while the shared modes
  // close it and open the file again.
  auto c = Cursor::create(xbasePath(), TableSchema(zlogFields(), TableVariant::Legacy), [] {
    CreateOptions o;
    o.variant = TableVariant::Legacy;
    return o;
  }());
  if (!exclusive) {
    // The creating cursor has to let go of the file before the shared open below.
    c.reset();
    OpenOptions o;
    // Mode 2 needs table buffering because up to 1,000 new records wait for one commit; with a
    // commit per record, buffering a single row is enough.
    o.buffering = mode == 2 ? Buffering::Table : Buffering::Row;
    c = Cursor::open(xbasePath(), {}, o);
  } else {
    c->setBuffering(Buffering::Row);
  }
  const auto& fields = c->schema().fields();
  // The values of 1,000 records made beforehand, so the timing is the engine's and not the
  // making of the values; the log number stays unique.
  const uint32_t kinds = 1000;
  std::vector<std::vector<Value>> values(kinds);
  std::vector<std::string> notes(kinds), actions(kinds);
  for (uint32_t k = 0; k < kinds; ++k) {
    // Memo fields get a null placeholder so that values[k] stays index for index with the schema's
    // fields. Passing k + 1 gives slot 0 the values of record 1.
    for (const auto& f : fields) values[k].push_back(isMemoType(f.type) ? Value::null() : sampleValue(f, k + 1));
    notes[k] = memoText(k + 1, 0);
    actions[k] = memoText(k + 1, 1);
  }
  for (uint32_t i = 1; i <= n; ++i) {
    // Records 1 and 1001 both take slot 0.
    const std::vector<Value>& row = values[(i - 1) % kinds];
    c->appendBlank();
    for (size_t k = 0; k < fields.size(); ++k) {
      // Memo columns are left alone here; the two that receive text are written by replaceText
      // below.
      if (isMemoType(fields[k].type)) continue;
      // The first field is made from the record's own number, not taken from the prepared row.
      if (k == 0) c->replace(fields[k].name, sampleValue(fields[k], i));
      else c->replace(fields[k].name, row[k]);
    }
    if (hasMemo(i)) {
      c->replaceText("notes", notes[(i - 1) % kinds]);
      c->replaceText("actions", actions[(i - 1) % kinds]);
    }
    // Modes 0 and 1 commit after each record. Mode 2 with n = 2500 commits at 1000, 2000 and 2500;
    // without the last test the final 500 records would still be uncommitted when the loop ends.
    if (mode != 2 || i % 1000 == 0 || i == n) c->commit();
  }
}

// Reads every field of the current record as values; returns a checksum so nothing is elided.
size_t readAllFields(Cursor& c) {
  size_t sum = 0;
  for (const auto& f : c.schema().fields()) {
    // Memo contents are fetched through the cursor, while the other fields are decoded from the
    // record's own bytes.
    if (isMemoType(f.type)) {
      sum += c.memoBytes(f).size();
      continue;
    }
    Value v = decodeField(f, c.record(), c.variant());
    // All three parts are added whatever the field's type. The total has no meaning of its own; it
    // only makes the decoded values count as used.
    sum += v.text.size() + size_t(v.number) + size_t(v.date.julian);
  }
  return sum;
}

// Lets the read benchmarks run on their own: a table with the right record count is reused, and a
// missing, unreadable or differently sized one is written again in exclusive mode.
void ensureXbase(uint32_t n) {
  if (fs::exists(xbasePath())) {
    try {
      // The cursor lives only inside the try block, so it is gone before appendXbase creates the
      // file again.
      auto c = Cursor::open(xbasePath());
      if (c->recordCount() == n) return;
    } catch (const XbaseError&) {
    }
  }
  appendXbase(n, 1);
}

// ---------------------------------------------------------------- SQLite

void check(int rc, sqlite3* db) {
  // Stepping a statement reports success as DONE or ROW, so these two pass along with OK.
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// Dates are kept as integers because appendSqlite binds their day number.
std::string sqliteType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Numeric: return "REAL";
    case FieldType::Date: return "INTEGER";
    default: return "TEXT";
  }
}

void appendSqlite(uint32_t n) {
  // Removing a file that does not exist is no error, so a first run passes. An old file has to go,
  // or CREATE TABLE would fail on the existing table.
  fs::remove(sqlitePath());
  sqlite3* db = nullptr;
  check(sqlite3_open(sqlitePath().c_str(), &db), db);
  auto fields = zlogFields();
  std::string create = "CREATE TABLE zlog (", insert = "INSERT INTO zlog VALUES (";
  // Builds the column list and one placeholder per field in the same order, so a field's index
  // plus 1 is its parameter number.
  for (size_t i = 0; i < fields.size(); ++i) {
    create += (i ? ", " : "") + fields[i].name + " " + sqliteType(fields[i]);
    insert += i ? ", ?" : "?";
  }
  check(sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr), db);
  // Without an open transaction SQLite would commit each INSERT separately.
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* st = nullptr;
  check(sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &st, nullptr), db);
  for (uint32_t r = 1; r <= n; ++r) {
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldDef& f = fields[i];
      int col = int(i) + 1;
      if (isMemoType(f.type)) {
        // Only these two memo columns receive text, as in appendXbase; the other memo columns stay
        // null on every record.
        if (hasMemo(r) && (f.name == "NOTES" || f.name == "ACTIONS")) {
          std::string m = memoText(r, f.name == "ACTIONS");
          // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because m is
          // destroyed before the statement is stepped.
          sqlite3_bind_text(st, col, m.data(), int(m.size()), SQLITE_TRANSIENT);
        } else {
          sqlite3_bind_null(st, col);
        }
        continue;
      }
      Value v = sampleValue(f, r);
      if (v.kind == ValueKind::Character) sqlite3_bind_text(st, col, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
      else if (v.kind == ValueKind::Numeric) sqlite3_bind_double(st, col, v.number);
      else sqlite3_bind_int(st, col, v.date.julian);
    }
    check(sqlite3_step(st), db);
    // A stepped statement must be reset before it can be bound again. Reset keeps the old
    // bindings, which is harmless because the next record binds every column, nulls included.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_close(db);
}

size_t readSqliteRow(sqlite3_stmt* st, int columns) {
  size_t sum = 0;
  for (int i = 0; i < columns; ++i) {
    // Goes by the type stored in the row, not the declared one, so null columns reach the default
    // and add nothing.
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_TEXT: {
        std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
        sum += s.size();
        break;
      }
      case SQLITE_FLOAT: sum += size_t(sqlite3_column_double(st, i)); break;
      case SQLITE_INTEGER: sum += size_t(sqlite3_column_int64(st, i)); break;
      default: break;
    }
  }
  return sum;
}

void ensureSqlite(uint32_t n) {
  if (!fs::exists(sqlitePath())) appendSqlite(n);
}

// ---------------------------------------------------------------- benchmarks

void BM_XbaseAppend(benchmark::State& state) {
  int mode = int(state.range(0));
  uint32_t n = recordCount();
  for (auto _ : state) appendXbase(n, mode);
  // Counts one pass only, which agrees with the single iteration set at registration; more
  // iterations would need a factor here.
  state.SetItemsProcessed(int64_t(n));
  state.counters["peak_rss_mb"] = peakMb();
  state.counters["file_mb"] = double(fs::file_size(xbasePath())) / (1 << 20);
}

void BM_XbaseScan(benchmark::State& state) {
  uint32_t n = recordCount();
  ensureXbase(n);
  size_t sum = 0, rows = 0;
  for (auto _ : state) {
    // Opening the table is inside the loop, so its cost belongs to the scan time, as it does in
    // the SQLite scan.
    auto c = Cursor::open(xbasePath());
    for (bool ok = c->first(); ok; ok = c->skip()) {
      sum += readAllFields(*c);
      ++rows;
    }
  }
  benchmark::DoNotOptimize(sum);
  // Guards against a scan that looks fast because it stopped early: one iteration over 1,000,000
  // records must have visited exactly that many.
  if (rows != size_t(n) * state.iterations()) state.SkipWithError("the scan missed records");
  state.SetItemsProcessed(int64_t(rows));
  state.counters["peak_rss_mb"] = peakMb();
}

void BM_XbaseRandomGoto(benchmark::State& state) {
  uint32_t n = recordCount();
  ensureXbase(n);
  // Opened once ahead of the loop, so only the jumps and the reads are timed.
  auto c = Cursor::open(xbasePath());
  // The fixed seed gives the same sequence as in BM_SqliteRandom, so both engines visit the same
  // records in the same order.
  std::mt19937 rng(7);
  size_t sum = 0;
  for (auto _ : state) {
    for (int k = 0; k < 100000; ++k) {
      // Record numbers start at 1, so the remainder 0 to n - 1 is moved up by one. The table size
      // must not be zero.
      if (!c->gotoRecord(1 + rng() % n)) state.SkipWithError("goto failed");
      sum += readAllFields(*c);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
  state.counters["peak_rss_mb"] = peakMb();
}

void BM_SqliteAppend(benchmark::State& state) {
  uint32_t n = recordCount();
  for (auto _ : state) appendSqlite(n);
  state.SetItemsProcessed(int64_t(n));
  state.counters["peak_rss_mb"] = peakMb();
  state.counters["file_mb"] = double(fs::file_size(sqlitePath())) / (1 << 20);
}

void BM_SqliteScan(benchmark::State& state) {
  uint32_t n = recordCount();
  ensureSqlite(n);
  size_t sum = 0, rows = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(sqlitePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM zlog", -1, &st, nullptr);
    int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      sum += readSqliteRow(st, cols);
      ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(int64_t(rows));
  state.counters["peak_rss_mb"] = peakMb();
}

void BM_SqliteRandom(benchmark::State& state) {
  uint32_t n = recordCount();
  ensureSqlite(n);
  sqlite3* db = nullptr;
  sqlite3_open_v2(sqlitePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  // Rows inserted into a new table get rowids 1, 2, 3 and so on, so a rowid here matches a record
  // number on the other side. The statement is prepared once and reused for every lookup.
  sqlite3_prepare_v2(db, "SELECT * FROM zlog WHERE rowid = ?", -1, &st, nullptr);
  int cols = sqlite3_column_count(st);
  std::mt19937 rng(7);
  size_t sum = 0;
  for (auto _ : state) {
    for (int k = 0; k < 100000; ++k) {
      sqlite3_bind_int64(st, 1, 1 + rng() % n);
      if (sqlite3_step(st) == SQLITE_ROW) sum += readSqliteRow(st, cols);
      // At most one row can match, so a single step is enough; the reset frees the statement for
      // the next bind.
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
  state.counters["peak_rss_mb"] = peakMb();
}

}  // namespace

// mode 0: shared, a commit per record; 1: exclusive; 2: shared, a commit per 1,000 records.
BENCHMARK(BM_XbaseAppend)->Arg(0)->Arg(2)->Arg(1)->ArgName("mode")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered, so in a full run the reads find the table that
// the last append left behind.
BENCHMARK(BM_XbaseScan)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// Three iterations of 100,000 jumps make 300,000 reads.
BENCHMARK(BM_XbaseRandomGoto)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteAppend)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteScan)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteRandom)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
