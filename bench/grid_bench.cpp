// The browse grid over a 1,000,000-record call log in `name1` order (bench_call_log.h): the first
// screen (the model made, its twin opened and the first 40 rows of every column read), a page
// down, and a jump to the last row and back to the first; the first screen and the last under a
// range filter.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "bench_call_log.h"
#include "formbase/grid_model.h"

using namespace xbase;
using namespace bench_log;

namespace {

constexpr int kScreenRows = 40;

// The browse's columns: every field that is not a memo.
std::vector<formbase::BrowseColumn> everyColumn(const Cursor& c) {
  std::vector<formbase::BrowseColumn> out;
  for (const FieldDef& f : c.schema().fields())
    if (!isMemoType(f.type)) out.push_back({f.name, f.name});
  return out;
}

// What a view does to paint a screen: every cell of the rows shown.
size_t paint(formbase::GridModel& m, int firstRow) {
  size_t sum = 0;
  for (int r = firstRow; r < std::min(m.rowCount(), firstRow + kScreenRows); ++r)
    for (int col = 0; col < m.columnCount(); ++col) sum += size_t(m.data(m.index(r, col), Qt::DisplayRole).toString().size());
  return sum;
}

struct Caller {
  std::unique_ptr<Cursor> log = Cursor::open(logTable(), {}, OpenOptions{.buffering = Buffering::Table});
  Caller() { log->setOrder("name1"); }
};

void BM_FirstScreen(benchmark::State& state) {
  Caller caller;
  auto columns = everyColumn(*caller.log);
  for (auto _ : state) {
    formbase::GridModel m(*caller.log, columns);
    benchmark::DoNotOptimize(paint(m, 0));
  }
  state.counters["records"] = recordCount();
  state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_PageDown(benchmark::State& state) {
  Caller caller;
  formbase::GridModel m(*caller.log, everyColumn(*caller.log));
  int top = 0;
  paint(m, top);
  for (auto _ : state) {
    top += kScreenRows;
    benchmark::DoNotOptimize(paint(m, top));
  }
  state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

void BM_JumpToLastRowAndBack(benchmark::State& state) {
  Caller caller;
  auto columns = everyColumn(*caller.log);
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<formbase::GridModel>(*caller.log, columns);
    paint(*m, kScreenRows * 100);  // standing somewhere in the middle
    state.ResumeTiming();
    benchmark::DoNotOptimize(paint(*m, m->rowCount() - kScreenRows));
    benchmark::DoNotOptimize(paint(*m, 0));
  }
  state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_JumpToLastRowAndBack)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The log browse's case: a From/To range on a field that is not the order's, so the count is an
// estimate and the end is read backwards.
void BM_FirstScreenAndLastUnderARange(benchmark::State& state) {
  Caller caller;
  caller.log->setFilter(Predicate::between("city", Value::character("TOWN 1"), Value::character("TOWN 3"), true));
  auto columns = everyColumn(*caller.log);
  for (auto _ : state) {
    formbase::GridModel m(*caller.log, columns);
    benchmark::DoNotOptimize(paint(m, 0));
    benchmark::DoNotOptimize(paint(m, m.rowCount() - kScreenRows));
    state.counters["rows_estimated"] = m.rowCount();
  }
  state.counters["peak_MB"] = peakMb();
}
BENCHMARK(BM_FirstScreenAndLastUnderARange)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  logTable();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
