// The engine on the table other engines are compared on: 1,000,000
// records of 634 bytes, 20 tags. The steps, in order and each timed alone: append with the table
// open exclusively, build the 20 tags, scan counting TWP == "ABC", 100,000 random seeks on LOGNO
// (exclusive and shared), 100,000 skips in the NAME1 order, and the index check of the scan
// tool, and the same seeks reading one field of each record found. Every figure is printed with the machine's yardsticks beside it: reading the table file
// through the page cache with a plain read loop, memcpy bandwidth, and a parallel sort of the
// same keys. CALLWARD_BENCH_DIR sets the folder, CALLWARD_BENCH_RECORDS the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "bench_env.h"
#include "bench_peak.h"
#include "xbase/cdx_check.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"

using namespace xbase;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

uint32_t recordCount() { return benchRecordCount(); }

std::string benchDir() { return benchFolder("callward-peer-bench"); }

std::string tablePath() { return benchDir() + "/peer.dbf"; }

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

TableSchema peerSchema() {
  auto C = [](const char* n, int w) { return FieldDef::character(n, w); };
  auto D = [](const char* n) { return FieldDef::date(n); };
  return TableSchema({C("logno", 10), D("date"), C("time", 8), C("takeby", 30), C("who", 30), C("dept", 30),
                      C("phone", 12), C("phone2", 12), C("cname", 40), C("lname", 15), C("fname", 15),
                      C("opno", 3), FieldDef::numeric("opcode", 8, 3), C("opdesc", 30), C("route", 7),
                      C("rdname", 32), D("datedue"), C("city", 16), C("state", 2), C("zip", 10),
                      C("wonumber", 16), C("priority", 30), C("twp", 3), C("ad1", 30), D("dated"),
                      C("callinst", 60), C("loc2", 60), C("address", 100)},
                     TableVariant::Current);
}

std::vector<TagDef> peerTags() {
  auto t = [](const char* n, const char* e, bool desc = false) { return TagDef{n, e, "", desc, false}; };
  return {t("logno", "LOGNO"), t("date1", "DATE"), t("takeby", "TAKEBY"), t("who", "WHO"), t("dept", "DEPT"),
          t("phone", "PHONE"), t("phone2", "PHONE2"), t("cname", "CNAME"), t("name1", "LNAME + FNAME"),
          t("opcode", "OPNO + STR(OPCODE, 8, 3) + OPDESC"), t("route", "ROUTE + RDNAME"), t("datedue", "DATEDUE"),
          t("city", "CITY + STATE + OPNO + STR(OPCODE, 8, 3)"), t("wonumber", "WONUMBER"),
          t("priority", "PRIORITY + DTOS(DATE)"), t("rdname", "RDNAME + ROUTE"), t("datedes", "DATE", true),
          t("twp", "TWP + DTOS(DATE)"), t("ad1", "AD1 + CITY + STATE + ZIP"), t("dated", "DATED")};
}

std::string padNumber(uint32_t v, int width) {
  char b[16];
  std::snprintf(b, sizeof b, "%0*u", width, v);
  return b;
}

// Appends the records through the cursor, one commit per record, the table held exclusively.
void appendPeerRecords(uint32_t n) {
  CreateOptions o;
  o.variant = TableVariant::Current;
  auto c = Cursor::create(tablePath(), peerSchema(), o);
  c->setBuffering(Buffering::Row);
  std::mt19937 rng(2015);
  auto r = [&](uint32_t k) { return uint32_t(rng() % k); };
  const char* surnames[] = {"SMITH", "JONES", "MILLER", "DAVIS", "GARCIA", "WILSON", "MOORE", "TAYLOR", "BROWN", "CLARK"};
  const char* depts[] = {"ROADS", "BRIDGES", "SIGNS", "DRAINAGE"};
  const char* firsts[] = {"JOHN", "MARY", "PAUL", "ANNA"};
  const char* opnos[] = {"PAT", "MOW", "PLW", "SGN", "DRN"};
  const char* cities[] = {"AKRON", "CANTON", "KENT", "STOW"};
  const char* priorities[] = {"LOW", "NORMAL", "HIGH", "EMERGENCY"};
  const char* twps[] = {"DEF", "GHI", "JKL", "MNO"};
  const int32_t base = 2457024;  // 2015-01-01
  auto person = [&] {
    std::string s = surnames[r(10)];
    s.resize(15, ' ');
    return s + (r(2) ? ",JOHN" : ",MARY");
  };
  auto phone = [&] { return "555-" + padNumber(r(1000), 3) + "-" + padNumber(r(10000), 4); };
  for (uint32_t i = 1; i <= n; ++i) {
    int32_t date = base + int32_t(r(4000));
    c->appendBlank();
    c->replace("logno", Value::character(padNumber(i, 8)));
    c->replace("date", Value::ofDate(Date{date}));
    c->replace("takeby", Value::character(person()));
    c->replace("who", Value::character(person()));
    c->replace("dept", Value::character(depts[r(4)]));
    c->replace("phone", Value::character(phone()));
    c->replace("phone2", Value::character(phone()));
    if (r(3) == 0) c->replace("cname", Value::character("COMPANY " + std::to_string(r(5000))));
    c->replace("lname", Value::character(surnames[r(10)] + std::to_string(r(100))));
    c->replace("fname", Value::character(firsts[r(4)]));
    c->replace("opno", Value::character(opnos[r(5)]));
    c->replace("opcode", Value::numeric(double(r(99999)) / 10));
    c->replace("opdesc", Value::character("WORK CODE " + std::to_string(r(300))));
    c->replace("route", Value::character(padNumber(r(3000), 7)));
    c->replace("rdname", Value::character("ROAD " + std::to_string(r(3000))));
    c->replace("datedue", Value::ofDate(Date{date + int32_t(r(30))}));
    c->replace("city", Value::character(cities[r(4)]));
    c->replace("state", Value::character("OH"));
    c->replace("zip", Value::character(std::to_string(44000 + r(999))));
    if (r(2)) c->replace("wonumber", Value::character(padNumber(r(200000), 8)));
    c->replace("priority", Value::character(priorities[r(4)]));
    c->replace("twp", Value::character(r(6) == 0 ? "ABC" : twps[r(4)]));
    c->replace("ad1", Value::character(std::to_string(r(9999)) + " MAIN ST"));
    if (r(3)) c->replace("dated", Value::ofDate(Date{date + int32_t(r(60))}));
    c->replace("callinst", Value::character("POTHOLE NEAR " + std::to_string(r(9999))));
    c->commit();
  }
}

bool tableReady(bool withTags) {
  if (!fs::exists(tablePath())) return false;
  try {
    auto c = Cursor::open(tablePath());
    return c->recordCount() == recordCount() && (!withTags || c->tags().size() == 20);
  } catch (const std::exception&) {
    return false;
  }
}

void ensureTable(bool withTags) {
  if (tableReady(withTags)) return;
  if (!tableReady(false)) appendPeerRecords(recordCount());
  if (withTags) Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true})->createTags(peerTags());
}

// --- the yardsticks, measured once per run ---

// Reading the table file through the page cache (a warm-up pass first), in GB/s and seconds.
struct ReadYardstick {
  double gbps = 0, seconds = 0;
};
ReadYardstick plainRead() {
  static ReadYardstick y = [] {
    ReadYardstick best;
    std::vector<char> buf(1 << 20);
    for (int pass = 0; pass < 3; ++pass) {
      int fd = ::open(tablePath().c_str(), O_RDONLY | O_CLOEXEC);
      auto t0 = Clock::now();
      size_t total = 0;
      for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) total += size_t(n);
      double s = seconds(t0);
      ::close(fd);
      if (pass > 0 && (best.seconds == 0 || s < best.seconds)) best = {double(total) / s / 1e9, s};
    }
    return best;
  }();
  return y;
}

double memcpyGbps() {
  static double g = [] {
    std::vector<char> a(256 << 20, 1), b(256 << 20, 0);
    double best = 0;
    for (int pass = 0; pass < 4; ++pass) {
      auto t0 = Clock::now();
      std::memcpy(b.data(), a.data(), a.size());
      benchmark::DoNotOptimize(b.data());
      best = std::max(best, double(a.size()) / seconds(t0) / 1e9);
    }
    return best;
  }();
  return g;
}

// Sorts the fixed-length keys in parallel: one sorted run per thread, then merged pairwise.
void parallelSort(std::vector<uint32_t>& idx, const std::string& keys, size_t kl, const std::vector<uint32_t>& recnos) {
  auto less = [&](uint32_t a, uint32_t b) {
    int c = std::memcmp(keys.data() + a * kl, keys.data() + b * kl, kl);
    return c ? c < 0 : recnos[a] < recnos[b];
  };
  size_t parts = std::max(1u, std::thread::hardware_concurrency());
  std::vector<size_t> bounds;
  for (size_t p = 0; p <= parts; ++p) bounds.push_back(idx.size() * p / parts);
  std::vector<std::thread> th;
  for (size_t p = 0; p < parts; ++p)
    th.emplace_back([&, p] { std::sort(idx.begin() + long(bounds[p]), idx.begin() + long(bounds[p + 1]), less); });
  for (auto& t : th) t.join();
  while (bounds.size() > 2) {
    std::vector<size_t> next;
    th.clear();
    for (size_t p = 0; p + 2 < bounds.size(); p += 2) {
      size_t a = bounds[p], m = bounds[p + 1], e = bounds[p + 2];
      th.emplace_back([&, a, m, e] {
        std::inplace_merge(idx.begin() + long(a), idx.begin() + long(m), idx.begin() + long(e), less);
      });
      next.push_back(a);
    }
    if (bounds.size() % 2 == 0) next.push_back(bounds[bounds.size() - 2]);
    next.push_back(bounds.back());
    for (auto& t : th) t.join();
    bounds = std::move(next);
  }
}

// The 20 tags' keys computed (not timed), then each tag's keys sorted in parallel (timed).
double parallelSortSeconds() {
  static double s = [] {
    auto c = Cursor::open(tablePath(), {}, OpenOptions{.readOnly = true});
    std::vector<KeyBuilder> kbs;
    for (const TagDef& d : peerTags()) kbs.emplace_back(d.keyExpr, d.forExpr, c->schema());
    double total = 0;
    for (const KeyBuilder& kb : kbs) {
      size_t kl = size_t(kb.length());
      std::string keys;
      std::vector<uint32_t> recnos;
      keys.reserve(size_t(recordCount()) * kl);
      for (bool ok = c->first(); ok; ok = c->skip()) {
        size_t at = keys.size();
        keys.resize(at + kl);
        kb.build(*c, reinterpret_cast<uint8_t*>(keys.data() + at));
        recnos.push_back(c->recno());
      }
      std::vector<uint32_t> idx(recnos.size());
      for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = i;
      auto t0 = Clock::now();
      parallelSort(idx, keys, kl, recnos);
      total += seconds(t0);
    }
    return total;
  }();
  return s;
}

void yardsticks(benchmark::State& state) {
  ReadYardstick r = plainRead();
  state.counters["plain_read_GBps"] = r.gbps;
  state.counters["plain_read_s"] = r.seconds;
  state.counters["memcpy_GBps"] = memcpyGbps();
}

// The steps whose peak memory is read in a process of their own.
void runPeakStep(const std::string& step) {
  if (step == "reindex") Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true})->reindex();
  else if (step == "check") (void)checkIndex(tablePath());
  else throw std::runtime_error("no step " + step);
}

// --- the steps ---

void BM_Append(benchmark::State& state) {
  for (auto _ : state) appendPeerRecords(recordCount());
  state.counters["records_per_s"] = benchmark::Counter(double(recordCount()), benchmark::Counter::kIsRate);
  yardsticks(state);
}

// The time of one pass over the table's records in record order, as the build reads them.
double loadSeconds() {
  auto t0 = Clock::now();
  auto c = Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true});
  size_t sum = 0;
  c->setShowDeleted(true);  // the build reads every record
  for (bool ok = c->first(); ok; ok = c->skip()) sum += c->record()[1];
  benchmark::DoNotOptimize(sum);
  return seconds(t0);
}

void BM_Build20Tags(benchmark::State& state) {
  ensureTable(false);
  double build = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto c = Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true});
    c->dropAllTags();
    state.ResumeTiming();
    auto t0 = Clock::now();
    c->createTags(peerTags());
    build = seconds(t0);
  }
  // The build whole (its reading of the records included), the reading alone, and the peak
  // memory of the same build in a process of its own.
  state.counters["build_s"] = build;
  state.counters["load_s"] = loadSeconds();
  state.counters["build_less_load_s"] = build - state.counters["load_s"];
  state.counters["peak_MB"] = benchpeak::peakMbOfStep("reindex");
  state.counters["parallel_sort_s"] = parallelSortSeconds();
  yardsticks(state);
}

void BM_ScanTwpAbc(benchmark::State& state) {
  ensureTable(true);
  size_t found = 0;
  double best = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto c = Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true});
    c->setFilter(Predicate::compare("twp", CompareOp::Eq, Value::character("ABC")));
    found = 0;
    for (bool ok = c->first(); ok; ok = c->skip()) ++found;
    double s = seconds(t0);
    if (best == 0 || s < best) best = s;
  }
  state.counters["found"] = double(found);
  yardsticks(state);
  state.counters["times_plain_read"] = best / plainRead().seconds;
}

// 100,000 existing LOGNO values: drawn from the whole table, or from `distinct` of them (a working
// set whose pages and records the caches hold).
std::vector<std::string> seekKeys(uint32_t distinct) {
  std::mt19937 rng(100);
  std::vector<std::string> pool;
  for (uint32_t i = 0; i < distinct; ++i) pool.push_back(padNumber(1 + uint32_t(rng() % recordCount()), 8));
  std::vector<std::string> keys;
  for (int i = 0; i < 100000; ++i) keys.push_back(pool[size_t(i) % pool.size()]);
  return keys;
}

void seekLogno(benchmark::State& state, bool exclusive, uint32_t distinct, bool readField) {
  ensureTable(true);
  auto keys = seekKeys(distinct);
  auto c = Cursor::open(tablePath(), {}, OpenOptions{.exclusive = exclusive});
  c->setOrder("logno");
  size_t found = 0;
  auto pass = [&] {
    for (const auto& k : keys) {
      found += c->seek(Value::character(k));
      if (readField) benchmark::DoNotOptimize(c->text("twp"));
    }
  };
  pass();  // the pages and records in the caches
  found = 0;
  uint64_t calls = fileCallsMade();
  auto t0 = Clock::now();
  for (auto _ : state) pass();
  double seeks = double(keys.size()) * double(state.iterations());
  state.counters["us_per_seek"] = seconds(t0) * 1e6 / seeks;
  state.counters["syscalls_per_seek"] = double(fileCallsMade() - calls) / seeks;
  if (found != keys.size() * state.iterations()) state.SkipWithError("a seek missed");
  yardsticks(state);
}
void BM_Seek100000Logno(benchmark::State& state) {
  seekLogno(state, state.range(0) == 1, state.range(1) ? uint32_t(state.range(1)) : 100000u, state.range(2) == 1);
}

void BM_Skip100000Name1(benchmark::State& state) {
  ensureTable(true);
  auto c = Cursor::open(tablePath(), {}, OpenOptions{.exclusive = true});
  c->setOrder("name1");
  uint64_t sum = 0;
  uint64_t calls = fileCallsMade();
  auto t0 = Clock::now();
  // run 100000: the step as the peers run it, each skip landing on a record not read before;
  // 2000: the same number of skips over a run from the top whose records the caches hold.
  const int run = int(state.range(0));
  for (auto _ : state) {
    for (int done = 0; done < 100000; done += run) {
      c->first();
      for (int i = 0; i < run; ++i) {
        c->skip(1);
        sum += c->recno();
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.counters["us_per_skip"] = seconds(t0) * 1e6 / (1e5 * double(state.iterations()));
  state.counters["syscalls_per_skip"] = double(fileCallsMade() - calls) / (1e5 * double(state.iterations()));
  yardsticks(state);
}

// The scan tool's index check of the 20-tag table, with its peak memory in a child process.
void BM_IndexCheck20Tags(benchmark::State& state) {
  ensureTable(true);
  size_t problems = 0;
  for (auto _ : state) problems = checkIndex(tablePath()).size();
  if (problems) state.SkipWithError("the check found problems");
  state.counters["peak_MB"] = benchpeak::peakMbOfStep("check");
  yardsticks(state);
}

}  // namespace

BENCHMARK(BM_Append)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build20Tags)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanTwpAbc)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
// distinct 0: 100,000 keys from the whole table; 2000: a working set the caches hold. field 1:
// each seek reads the TWP field of the record it found.
BENCHMARK(BM_Seek100000Logno)->Args({1, 0, 0})->Args({1, 2000, 0})->Args({0, 0, 0})->Args({0, 2000, 0})->Args({1, 0, 1})->ArgNames({"exclusive", "distinct", "field"})->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skip100000Name1)->Arg(100000)->Arg(2000)->ArgName("run")->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexCheck20Tags)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchpeak::benchMain(argc, argv, runPeakStep); }
